#include "TestComponents.h"

namespace data_test {

namespace {
engine::Registrar<Probe> probe([](auto& t) {
    t.Op("Ping", &Probe::Ping);
    t.BoolOp("SetToggle", &Probe::SetToggle);
});
engine::Registrar<Follower> follower;
engine::Registrar<Marker> marker;
engine::Registrar<RedMarker> redMarker;
engine::Registrar<MarkerUser> markerUser;
}  // namespace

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

void Probe::Awake() {
    if (Probe* p = peer.Get())
        peerSpeedAtAwake = p->speed;
}

}  // namespace data_test
