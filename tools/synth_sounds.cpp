// Makes the game's sound clips from nothing but maths, so every clip we ship is our own and can
// be remade or retuned by editing a number here. Output: 16-bit mono 44.1 kHz WAV files.
// The same build always writes the same bytes: noise comes from a fixed-seed generator.
//
//   synth_sounds <output-folder>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

// xorshift32: tiny, and unlike std::uniform_real_distribution its output is the same with every
// standard library.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed) {}
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t _state;
};

Samples Render(double seconds, const std::function<double(double)>& sampleAt) {
    Samples out(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = sampleAt(static_cast<double>(i) / kRate);
    }
    return out;
}

// A sine whose frequency changes over time needs its phase summed, not f(t) * t.
class Oscillator {
public:
    double Next(double frequency) {
        const double value = std::sin(_phase);
        _phase = std::fmod(_phase + kTau * frequency / kRate, kTau);
        return value;
    }

private:
    double _phase = 0.0;
};

// Chamberlin state-variable filter: one band-pass whose centre can move every sample.
class BandPass {
public:
    double Next(double input, double centre, double damping) {
        const double f = 2.0 * std::sin(std::numbers::pi * centre / kRate);
        _low += f * _band;
        const double high = input - _low - damping * _band;
        _band += f * high;
        return _band;
    }

private:
    double _low = 0.0;
    double _band = 0.0;
};

class LowPass {
public:
    explicit LowPass(double cutoff) : _a(1.0 - std::exp(-kTau * cutoff / kRate)) {}
    double Next(double input) { return _state += _a * (input - _state); }

private:
    double _a;
    double _state = 0.0;
};

// Short fades at both ends so no clip starts or stops with a click of its own; then scale to a
// common peak so clips sit at a known level and the game's volume means the same for all.
void Finish(Samples& s, double peak, double fadeIn = 0.001, double fadeOut = 0.01) {
    const size_t in = static_cast<size_t>(fadeIn * kRate);
    const size_t out = std::min(s.size(), static_cast<size_t>(fadeOut * kRate));
    for (size_t i = 0; i < in && i < s.size(); ++i) {
        s[i] *= static_cast<double>(i) / in;
    }
    for (size_t i = 0; i < out; ++i) {
        s[s.size() - 1 - i] *= static_cast<double>(i) / out;
    }
    double loudest = 0.0;
    for (double v : s) {
        loudest = std::max(loudest, std::fabs(v));
    }
    for (double& v : s) {
        v *= loudest > 0.0 ? peak / loudest : 0.0;
    }
}

// A blow on wood: a bright noise burst for the contact, a low sine that drops in pitch and dies
// away for the body, and a faster-dying overtone that makes it knock rather than boom.
Samples Thud(double pitch, double bodyDecay, double brightness, std::uint32_t seed) {
    Noise noise(seed);
    LowPass tone(brightness);
    Oscillator body;
    Oscillator overtone;
    Samples s = Render(0.35, [&](double t) {
        const double bend = 1.0 + 0.6 * std::exp(-t / 0.02);
        const double low = body.Next(pitch * bend) * std::exp(-t / bodyDecay);
        const double knock = 0.35 * overtone.Next(pitch * 2.7 * bend) * std::exp(-t / 0.03);
        const double contact = 1.2 * tone.Next(noise.Next()) * std::exp(-t / 0.012);
        return low + knock + contact;
    });
    Finish(s, 0.9);
    return s;
}

// Two bell-like notes, the second a fourth above and left ringing.
Samples CoinDing() {
    auto bell = [](Oscillator& a, Oscillator& b, double f, double t, double decay) {
        return (a.Next(f) + 0.3 * b.Next(f * 2.76)) * std::exp(-t / decay);
    };
    Oscillator a1, b1, a2, b2;
    Samples s = Render(0.5, [&](double t) {
        const double first = t < 0.07 ? bell(a1, b1, 987.8, t, 0.05) : 0.0;
        const double second = t >= 0.07 ? bell(a2, b2, 1318.5, t - 0.07, 0.16) : 0.0;
        return first + second;
    });
    Finish(s, 0.8, 0.001, 0.05);
    return s;
}

// A pitch that climbs while wobbling, the wobble settling as the spring comes to rest.
Samples SpringBoing() {
    Oscillator tone;
    Oscillator edge;
    Samples s = Render(0.6, [&](double t) {
        const double glide = 140.0 + 180.0 * (1.0 - std::exp(-t / 0.15));
        const double wobble = 1.0 + 0.25 * std::sin(kTau * 11.0 * t) * std::exp(-t / 0.3);
        const double f = glide * wobble;
        const double attack = std::min(1.0, t / 0.005);
        return attack * (tone.Next(f) + 0.25 * edge.Next(2.0 * f)) * std::exp(-t / 0.22);
    });
    Finish(s, 0.8, 0.001, 0.05);
    return s;
}

// Air rushing past: noise through a band-pass that sweeps up and back down, swelling and fading.
Samples LaunchWhoosh() {
    Noise noise(0x5eed1234u);
    BandPass band;
    const double length = 0.6;
    Samples s = Render(length, [&](double t) {
        const double x = t / length;
        const double centre = 300.0 + 2200.0 * std::sin(std::numbers::pi * std::pow(x, 0.8));
        const double swell = std::pow(std::sin(std::numbers::pi * std::pow(x, 0.7)), 2.0);
        return swell * band.Next(noise.Next(), centre, 0.3);
    });
    Finish(s, 0.7, 0.005, 0.05);
    return s;
}

// The hammer cutting the air on its way down: a short band of noise that rises in pitch and
// swells as the head speeds up, and is cut at the moment it would land, so the knock of the
// contact (a separate clip) is what the blow ends on.
Samples SwingWhoosh(double low, double high, std::uint32_t seed) {
    Noise noise(seed);
    BandPass band;
    const double length = 0.12;
    Samples s = Render(length, [&](double t) {
        const double x = t / length;
        const double centre = low + (high - low) * x * x;
        const double swell = std::pow(std::sin(0.5 * std::numbers::pi * x), 2.0);
        return swell * band.Next(noise.Next(), centre, 0.45);
    });
    Finish(s, 0.5, 0.01, 0.012);
    return s;
}

// A short, dry tick for buttons: high enough to cut through music, short enough not to annoy.
Samples UiClick() {
    Noise noise(0xc11cu);
    Oscillator tone;
    Samples s = Render(0.03, [&](double t) {
        return tone.Next(2200.0) * std::exp(-t / 0.004) + 0.3 * noise.Next() * std::exp(-t / 0.001);
    });
    Finish(s, 0.6, 0.0002, 0.005);
    return s;
}

// A nail driven home: a clean, bright ring of steel (inharmonic partials, as a struck bar has)
// over a short knock of wood, so a good blow is heard as a bell-like "tink".
Samples NailDriven() {
    Noise noise(0xd71eu);
    LowPass tone(6000.0);
    Oscillator p1, p2, p3;
    Samples s = Render(0.45, [&](double t) {
        const double ring = p1.Next(1760.0) * std::exp(-t / 0.12) +
                            0.45 * p2.Next(1760.0 * 2.76) * std::exp(-t / 0.06) +
                            0.25 * p3.Next(1760.0 * 5.4) * std::exp(-t / 0.03);
        const double knock = 0.8 * tone.Next(noise.Next()) * std::exp(-t / 0.008);
        return ring + knock;
    });
    Finish(s, 0.8, 0.0005, 0.05);
    return s;
}

// A nail that buckles: a dull, muffled clank whose pitch sags and wavers as the shank bends,
// low and short of ring, so a failed blow never sounds like a good one.
Samples NailBent() {
    Noise noise(0xbe17u);
    LowPass muffle(900.0);
    Oscillator body, creak;
    Samples s = Render(0.4, [&](double t) {
        const double sag = 380.0 - 200.0 * (1.0 - std::exp(-t / 0.12));
        const double waver = 1.0 + 0.06 * std::sin(kTau * 23.0 * t);
        const double clank = body.Next(sag * waver) * std::exp(-t / 0.09);
        const double grind = 0.35 * creak.Next(sag * 1.5 * waver) * std::exp(-t / 0.05);
        const double thud = 0.9 * muffle.Next(noise.Next()) * std::exp(-t / 0.02);
        return clank + grind + thud;
    });
    Finish(s, 0.8, 0.0005, 0.05);
    return s;
}

void PutU16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void PutU32(std::ofstream& out, std::uint32_t v) {
    PutU16(out, static_cast<std::uint16_t>(v & 0xffff));
    PutU16(out, static_cast<std::uint16_t>(v >> 16));
}

// Canonical 44-byte RIFF header, little-endian whatever the host.
bool WriteWav(const std::filesystem::path& file, const Samples& samples) {
    std::ofstream out(file, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    PutU32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    PutU32(out, 16);         // format chunk size
    PutU16(out, 1);          // PCM
    PutU16(out, 1);          // mono
    PutU32(out, kRate);      // frames per second
    PutU32(out, kRate * 2);  // bytes per second
    PutU16(out, 2);          // bytes per frame
    PutU16(out, 16);         // bits per sample
    out.write("data", 4);
    PutU32(out, dataBytes);
    for (double v : samples) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    // Closed before the check: the last bytes reach the disk (or fail to) only then.
    out.close();
    return !out.fail();
}

struct Clip {
    const char* name;
    std::function<Samples()> make;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output-folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "[error] cannot create folder %s: %s\n", folder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    const Clip clips[] = {
        {"hit_1.wav", [] { return Thud(70.0, 0.09, 2500.0, 0x1001u); }},
        {"hit_2.wav", [] { return Thud(95.0, 0.07, 3500.0, 0x2002u); }},
        {"hit_3.wav", [] { return Thud(125.0, 0.06, 5000.0, 0x3003u); }},
        {"hit_4.wav", [] { return Thud(165.0, 0.045, 7000.0, 0x4004u); }},
        {"coin.wav", CoinDing},
        {"spring.wav", SpringBoing},
        {"whoosh.wav", LaunchWhoosh},
        {"swing_1.wav", [] { return SwingWhoosh(500.0, 2400.0, 0x5a1du); }},
        {"swing_2.wav", [] { return SwingWhoosh(420.0, 2000.0, 0x5a2du); }},
        {"click.wav", UiClick},
        {"drive.wav", NailDriven},
        {"bend.wav", NailBent},
    };
    for (const Clip& clip : clips) {
        const std::filesystem::path file = folder / clip.name;
        if (!WriteWav(file, clip.make())) {
            std::fprintf(stderr, "[error] cannot write %s: %s\n", file.c_str(),
                         std::strerror(errno));
            return 1;
        }
        std::printf("%s %ju bytes\n", file.c_str(),
                    static_cast<std::uintmax_t>(std::filesystem::file_size(file)));
    }
    return 0;
}
