#pragma once
// Component types used only by the scene-data tests: between them they have a field of every
// kind the loader reads, a required reference, a value check and registered operations.
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace data_test {

// Every field kind, alone and as a list.
class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe)
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    engine::Vec3 offset;
    engine::Rgba tint;
    engine::Curve curve;
    engine::Handle<engine::GameObject> other;
    engine::Handle<engine::Transform> anchor;
    engine::Handle<Probe> peer;
    engine::TemplateRef spawn;
    engine::SoundClip clip;
    engine::ActionList onHit;
    engine::BoolActionList onToggle;
    std::vector<float> weights;
    std::vector<std::string> words;
    std::vector<engine::Handle<engine::Transform>> points;
    std::vector<engine::TemplateRef> spawns;
    int hits = 0;  // runtime state: shown in dumps, never loaded

    float peerSpeedAtAwake = -1;  // what Awake saw of its peer
    int pings = 0;
    bool lastToggle = false;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::Validation& check) const override;
    void Awake() override;
    void Ping() { ++pings; }
    void SetToggle(bool on) { lastToggle = on; }
};

// A reference the component cannot work without: its Validate reports it when empty.
class Follower : public engine::Component {
    ENGINE_COMPONENT(Follower)
public:
    engine::Handle<engine::Transform> target;
    void Describe(engine::FieldVisitor& v) override { v("target", target); }
    void Validate(engine::Validation& check) const override {
        check.Require(!target.Empty(), "target", "a transform to follow");
    }
};

// An abstract type that fields refer to, and one concrete kind of it.
class Marker : public engine::Component {
    ENGINE_ABSTRACT_COMPONENT(Marker)
public:
    int weight = 1;
    void Describe(engine::FieldVisitor& v) override { v("weight", weight); }
};

class RedMarker : public Marker {
    ENGINE_COMPONENT(RedMarker)
};

class MarkerUser : public engine::Component {
    ENGINE_COMPONENT(MarkerUser)
public:
    engine::Handle<Marker> marker;
    std::vector<engine::Handle<Marker>> markers;
    void Describe(engine::FieldVisitor& v) override {
        v("marker", marker);
        v("markers", markers);
    }
};

// Numbers with ranges: one of each way a range is written, a list among them.
class Dial : public engine::Component {
    ENGINE_COMPONENT(Dial)
public:
    int notches = 3;
    float delay = 0.5f;
    std::vector<float> shares;
    float free = 0;  // no range: any float
    engine::Handle<engine::Transform> needle;
    void Describe(engine::FieldVisitor& v) override {
        v("notches", notches, engine::Range(1, 10, "notches"));
        v("delay", delay, engine::RangeAbove(0, 5, "seconds"));
        v("shares", shares, engine::Range(0, 1, "a share"));
        v("free", free);
        v("needle", needle);
    }
};

}  // namespace data_test
