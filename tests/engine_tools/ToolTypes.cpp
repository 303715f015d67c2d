/*
 * Adds Spring to whichever component registry the caller passes in.
 */
#include "ToolTypes.h"

#include "support/World.h"

void testing_support::RegisterTestTypes(engine::ComponentRegistry& types) {
    types.Register<tools_test::Spring>();
}
