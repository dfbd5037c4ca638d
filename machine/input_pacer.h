// The input pacer: what a front end reads from its host (keys, shift keys,
// the pointer) goes through here into the machine, at the pace a person's
// hands would have given it. The program polls the shift state and the
// mouse at several places of one pass, so
// - a change of the shift state stands until the program has seen it: after
//   one, the rest waits for the machine's next idle point (the program has
//   polled a while and found nothing new), and a shift change waits until
//   the keys and pointer reports before it have been seen (a key pressed
//   under Alt is read with Alt still held);
// - a held key repeats at the program's typematic delay and rate, and a key
//   that finds the BIOS buffer full is dropped with the machine's beep;
// - what waits is bounded: pointer moves are merged into the latest
//   position, and past kStagedLimit steps new presses are dropped (a key
//   with the beep), while the letting go of a shift key or a button always
//   goes in, so nothing is left held. A flood from the host therefore costs
//   a fixed amount of memory, and the key after it is read as soon as the
//   few steps ahead of it have gone in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace platform {

class Machine;

class InputPacer {
public:
    explicit InputPacer(Machine& machine) : machine_(machine) {}
    InputPacer(const InputPacer&) = delete;
    InputPacer& operator=(const InputPacer&) = delete;

    // --- what a front end reads ---
    // A key typed (a BIOS key word); the Insert key also flips the Insert
    // lock as it goes in.
    void Key(uint16_t word, bool togglesInsert = false);
    // Shift-state bits pressed, or let go.
    void ShiftDown(uint8_t bits);
    void ShiftUp(uint8_t bits);
    // The bits of `mask` become those of `bits`: for a front end that knows
    // the whole state of its modifier keys and locks at each event.
    void SetShift(uint8_t bits, uint8_t mask);
    // A key typed with shift bits held for it, as a host sends a chord whole:
    // its three steps, or where they do not all fit, none (the key dropped
    // with the beep), so a chord is never cut down to a bare shift tap.
    void Chord(uint8_t bits, uint16_t word);
    // Shift bits pressed and let go on their own: both steps, or neither.
    void Tap(uint8_t bits);
    // The pointer at a cell (1-based) with the buttons held, and the half
    // of the cell it is on where the front end knows it.
    void Mouse(int row, int column, uint16_t buttons, int half = -1);

    // --- key repeat, for a front end that sees a key held down ---
    // A key went down and is held: after the program's typematic delay it
    // repeats at its rate. A `word` of 0: the key's word comes later
    // (HeldKeyTypes), with the text the host sends after the press.
    void HoldKey(uint16_t word, uint64_t nowMs);
    void HeldKeyTypes(uint16_t word);
    void LetGoKey() { heldWord_ = 0; held_ = false; }
    bool KeyHeld() const { return held_ && heldWord_ != 0; }
    // When the held key next repeats, if it does.
    std::optional<uint64_t> NextRepeatMs() const;

    // --- the machine's side ---
    // Types the held key's repeats that are due at `nowMs`.
    void Repeat(uint64_t nowMs);
    // The program has seen all that went in (the machine's idle point): the
    // next steps go in. True when something went in, so the machine does not
    // wait for the host before the program has looked at it.
    bool IdlePoint();
    // Whether steps wait for an idle point to go in.
    bool Staged() const { return !steps_.empty(); }
    size_t StagedSteps() const { return steps_.size(); }
    // The shift state once every step waiting has gone in: a front end
    // turns its next key into a key word under this state.
    uint8_t ShiftState() const;

    // Steps that may wait (a chord takes three); past it presses are
    // dropped and only letting go goes in, one step at most for each shift
    // bit and button, so no more than kMostStaged ever wait.
    static constexpr size_t kStagedLimit = 32;
    static constexpr size_t kMostStaged = kStagedLimit + 8 + 2;

private:
    struct Step {
        enum Kind : uint8_t { kKey, kShift, kMouse } kind = kKey;
        uint16_t value = 0;   // key word, shift bits, or buttons
        uint8_t mask = 0;     // for kShift: the bits it sets to `value`
        bool togglesInsert = false;
        int row = 0, column = 0, half = -1;
    };

    void Stage(const Step& step);
    void Deliver();
    void Apply(const Step& step);
    uint16_t ButtonsAfterSteps() const;

    Machine& machine_;
    std::deque<Step> steps_;
    bool waitingForIdle_ = false;  // a shift change went in: the rest waits
    bool inputSinceIdle_ = false;  // a key or pointer report went in since the last idle point
    bool held_ = false;
    uint16_t heldWord_ = 0;
    uint64_t nextRepeatMs_ = 0;
};

}  // namespace platform
