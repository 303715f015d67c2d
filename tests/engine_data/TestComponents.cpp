/*
 * Connects the test components to the engine: Describe hands a visitor each Probe field under its
 * name in the files, Validate refuses a negative speed, and registration makes the types and
 * Probe's two operations known to the loader.
 */
#include "TestComponents.h"

#include "support/World.h"

namespace data_test {

void Probe::Describe(engine::FieldVisitor& v) {
    v("flag", flag);
    v("count", count);
    v("speed", speed);
    v("label", label);
    v("offset", offset);
    v("tint", tint);
    v("curve", curve);
    v("other", other);
    v("anchor", anchor);
    v("peer", peer);
    v("spawn", spawn);
    v("clip", clip);
    v("onHit", onHit);
    v("onToggle", onToggle);
    v("weights", weights);
    v("words", words);
    v("points", points);
    v("spawns", spawns);
    v.ReadOnly("hits", hits);
}

void Probe::Validate(engine::Validation& check) const {
    check.Require(speed >= 0, "speed", "a speed of 0 or more");
}

// With an empty peer the field keeps its default of -1, which a test can tell from any speed that
// passes Validate.
void Probe::Awake() {
    if (Probe* p = peer.Get())
        peerSpeedAtAwake = p->speed;
}

}  // namespace data_test

// The loader is tested with these types alone.
void testing_support::RegisterTestTypes(engine::ComponentRegistry& types) {
    using namespace data_test;
    types.Register<Probe>().Op("Ping", &Probe::Ping).BoolOp("SetToggle", &Probe::SetToggle);
    types.Register<Follower>();
    types.Register<Marker>();
    types.Register<RedMarker>();
    types.Register<MarkerUser>();
    types.Register<Dial>();
}
