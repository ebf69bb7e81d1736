// Random key streams through the material box, checking after every action
// what must always hold, whatever the user does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "line_edit_model.h"
#include "material_box_checks.h"
#include "material_entry.h"

namespace quorin {
namespace {

// Puts one state on a single line for the failure message, the selection as start and length: a
// completed quartz shows as "quartz 2.66" sel 1+10. The text goes out byte for byte, so bytes
// beyond ASCII appear raw.
std::string Show(const MaterialBoxState& s) {
    std::ostringstream out;
    out << '"' << s.text << "\" sel " << s.selStart << '+' << s.selLength << " entry "
        << s.selectedEntry << " mode " << s.numericMode;
    return out.str();
}

// A variable that is set but holds no number gives seed 0, as strtoul returns 0 for it; only an
// unset one gives a random seed.
unsigned SeedFromEnvironmentOrRandom() {
    if (const char* text = std::getenv("QUORIN_KEY_STREAM_SEED"))
        return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
    return std::random_device{}();
}

// Every random choice of the test draws on this one generator, so the seed and the order of the
// draws together fix the run. A draw added, removed or moved makes an old seed play different
// streams, and so can another standard library, whose distributions may differ.
class KeyStream {
public:
    explicit KeyStream(unsigned seed) : random_(seed) {}

    // Gives 0 to n - 1. n must be at least 1, since the distribution needs its lower bound not to
    // exceed its upper.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // Mostly characters that can begin or continue an entry or a gravity,
    // with the odd control character and non-ASCII byte.
    char typedKey(const MaterialBoxState& s) {
        // Repeats are weights: the point, the hyphen and the space stand three times each, so the
        // separators of a gravity range turn up often enough to build one.
        static constexpr std::string_view Keys =
            "abcdefghijklmnopqrstuvwxyzAGQSYZ0123456789...---   ()";
        static constexpr char Odd[] = {BackspaceKey, 3, 22, 24, 26, 13, 27, '\xE9', '\x80', '\xFF'};
        const int pick = below(10);
        // Retypes the first selected character, which walks on through a completion: with "quartz
        // 2.66" selected from 1, the next key is 'u'. With nothing selected, these picks fall
        // through to the table below, so selStart is not read at the end of the text.
        if (pick < 3 && s.selLength > 0) return s.text[static_cast<std::size_t>(s.selStart)];
        if (pick < 8) return Keys[static_cast<std::size_t>(below(static_cast<int>(Keys.size())))];
        if (pick < 9) return BackspaceKey;
        return Odd[below(sizeof Odd)];
    }

    std::string clipboard(const std::vector<std::string>& entries) {
        static const char* Texts[] = {"", "3.5", "3.5 - 4.2", "x", " - ", "\xE9t\xE9", "Quartz"};
        // The 203 must not exceed the number of entries, or the index runs past the vector.
        if (below(3) == 0) return entries[static_cast<std::size_t>(below(203))];
        return Texts[below(sizeof Texts / sizeof Texts[0])];
    }

private:
    std::mt19937 random_;
};

TEST(MaterialKeyStream, RandomStreamsKeepTheBoxSound) {
    const unsigned seed = SeedFromEnvironmentOrRandom();
    // Printed before the first stream, so the seed is in the output even when a stream crashes the
    // test.
    std::cout << "key stream seed " << seed << " (set QUORIN_KEY_STREAM_SEED to repeat)\n";
    RecordProperty("seed", std::to_string(seed));
    KeyStream stream(seed);

    const std::vector<std::string>& entries = MaterialEntries();
    // A copy, since entries is only a reference to the live list; BrokenBox is handed both after
    // each action.
    const std::vector<std::string> entriesAtStart = entries;
    constexpr int Streams = 5000;
    int completions = 0, gravityKeys = 0;

    for (int streamNumber = 0; streamNumber < Streams; ++streamNumber) {
        // Each stream starts with the start text wholly selected, no entry and NumericMode 0;
        // about half then swap the selection for a caret somewhere from 0 to 8.
        MaterialBoxState state{"Material", 0, 8, -1, 0};
        if (stream.below(2) == 0) state.selStart = stream.below(9), state.selLength = 0;
        std::string clipboard;
        std::ostringstream history;
        const int length = 1 + stream.below(60);
        for (int step = 0; step < length; ++step) {
            const MaterialBoxState before = state;
            std::string strokeError;
            const int size = static_cast<int>(state.text.size());
            // Shares in a hundred: 65 keys, 15 selections, 5 choices, 5 pastes, 4 cuts, 2 copies
            // and 4 deletes.
            const int action = stream.below(100);
            if (action < 65) {
                const char key = stream.typedKey(state);
                history << " key(" << static_cast<int>(static_cast<unsigned char>(key)) << ')';
                // Must be counted before the key is typed, because TypeMaterialKey changes the
                // state in place.
                if (state.numericMode == 1 && !IsFresh(state)) ++gravityKeys;
                const KeyStroke stroke = TypeMaterialKey(state, entries, key);
                if (stroke.effect == KeyEffect::Completed) ++completions;
                strokeError = BrokenStroke(before, state, key, stroke);
            } else if (action < 80) {
                if (stream.below(4) == 0) {
                    state.selStart = 0, state.selLength = size;
                } else {
                    // The length is drawn from what is left after the start, so the selection
                    // cannot pass the end; in an empty box both are 0.
                    state.selStart = stream.below(size + 1);
                    state.selLength = stream.below(size - state.selStart + 1);
                }
                history << " select(" << state.selStart << '+' << state.selLength << ')';
            } else if (action < 85) {
                const int entry = stream.below(203);
                history << " choose(" << entry << ')';
                ChooseMaterialEntry(state, entries, entry);
            } else if (action < 90) {
                // The other half of the pastes use what the last cut, copy or paste left, which is
                // nothing at the start of a stream.
                if (stream.below(2) == 0) clipboard = stream.clipboard(entries);
                history << " paste(\"" << clipboard << "\")";
                MaterialPaste(state, clipboard);
            } else if (action < 94) {
                history << " cut";
                if (std::string cut = MaterialCut(state); !cut.empty()) clipboard = cut;
            } else if (action < 96) {
                history << " copy";
                if (std::string copied = MaterialCopy(state); !copied.empty()) clipboard = copied;
                if (!SameBox(before, state)) strokeError = "copy changed the box";
            } else {
                history << " delete";
                MaterialDelete(state);
            }
            // The state's own error comes first and hides the stroke's, so one message is reported
            // per action.
            std::string error = BrokenBox(state, entries, entriesAtStart);
            if (error.empty()) error = strokeError;
            ASSERT_EQ(error, "") << "seed " << seed << ", stream " << streamNumber << ":"
                                 << history.str() << "\n  before " << Show(before) << "\n  after  "
                                 << Show(state);
        }
    }
    // The streams must reach both kinds of entry, or they test little.
    EXPECT_GT(completions, Streams);
    // Both thresholds ask for more than one hit a stream on average.
    EXPECT_GT(gravityKeys, Streams);
}

}  // namespace
}  // namespace quorin
