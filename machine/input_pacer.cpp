/*
 * Turns key, shift and pointer events into steps in one queue and feeds them to the machine in
 * order. Each public input call ends in Stage, which bounds the queue and then calls Deliver;
 * Deliver hands steps to Apply until one has to wait. IdlePoint clears the two flags that hold
 * steps back and delivers again, so a chord on an idle pacer takes two idle points after its shift
 * press: one for the key, one for the release.
 */
#include "machine/input_pacer.h"

#include <algorithm>

#include "machine/keyboard.h"
#include "machine/machine.h"

namespace platform {

void InputPacer::Key(uint16_t word, bool togglesInsert) {
    if (word == 0 && !togglesInsert) return;
    Stage({Step::kKey, word, 0, togglesInsert});
}

void InputPacer::ShiftDown(uint8_t bits) { SetShift(bits, bits); }
void InputPacer::ShiftUp(uint8_t bits) { SetShift(0, bits); }

void InputPacer::SetShift(uint8_t bits, uint8_t mask) {
    const uint8_t before = ShiftState();
    const auto after = static_cast<uint8_t>((before & ~mask) | (bits & mask));
    if (after == before) return;  // nothing changes: nothing to wait for
    // Only the bits that change: a step staged now must not put back bits
    // an earlier one changed.
    const auto changed = static_cast<uint8_t>(after ^ before);
    Stage({Step::kShift, after, changed});
}

void InputPacer::Chord(uint8_t bits, uint16_t word) {
    // Counted before anything is staged: with 29 steps waiting the chord still fits, with 30 it is
    // refused whole.
    if (steps_.size() + 3 > kStagedLimit) {
        machine_.BufferFullBeep();
        return;
    }
    ShiftDown(bits);
    Key(word);
    ShiftUp(bits);
}

void InputPacer::Tap(uint8_t bits) {
    if (steps_.size() + 2 > kStagedLimit) return;
    ShiftDown(bits);
    ShiftUp(bits);
}

void InputPacer::Mouse(int row, int column, uint16_t buttons, int half) {
    const Step step{Step::kMouse, buttons, 0, false, row, column, half};
    // Moves that wait behind other steps are merged: only the latest
    // position with the same buttons matters.
    if (!steps_.empty() && steps_.back().kind == Step::kMouse && steps_.back().value == buttons) {
        // No Deliver is needed here: a step still in the queue is already held back by a flag that
        // only an idle point clears.
        steps_.back() = step;
        return;
    }
    Stage(step);
}

void InputPacer::HoldKey(uint16_t word, uint64_t nowMs) {
    held_ = true;
    heldWord_ = word;
    nextRepeatMs_ = nowMs + TypematicDelayMs(machine_.typematicDelay);
}

void InputPacer::HeldKeyTypes(uint16_t word) {
    if (held_ && heldWord_ == 0) heldWord_ = word;
}

std::optional<uint64_t> InputPacer::NextRepeatMs() const {
    if (!KeyHeld()) return std::nullopt;
    return nextRepeatMs_;
}

void InputPacer::Repeat(uint64_t nowMs) {
    if (!KeyHeld() || nowMs < nextRepeatMs_) return;
    Key(heldWord_);
    // A late call types one key and drops the missed periods: due at 1000 with a period of 100, a
    // call at 1450 sets the next to 1450, not 1100.
    nextRepeatMs_ = std::max(nextRepeatMs_ + TypematicPeriodMs(machine_.typematicRate), nowMs);
}

bool InputPacer::IdlePoint() {
    waitingForIdle_ = false;
    inputSinceIdle_ = false;
    const size_t before = steps_.size();
    Deliver();
    return steps_.size() != before;
}

uint8_t InputPacer::ShiftState() const {
    uint8_t state = machine_.shiftState;
    // Replays the waiting steps over the machine's state in order; two waiting Insert toggles
    // cancel out.
    for (const Step& s : steps_) {
        if (s.kind == Step::kShift)
            state = static_cast<uint8_t>((state & ~s.mask) | (s.value & s.mask));
        else if (s.togglesInsert)
            state ^= kInsertLock;
    }
    return state;
}

uint16_t InputPacer::ButtonsAfterSteps() const {
    for (auto s = steps_.rbegin(); s != steps_.rend(); ++s)
        if (s->kind == Step::kMouse) return s->value;
    return machine_.mouse.queue.empty() ? machine_.mouse.state.buttons
                                        : machine_.mouse.queue.back().buttons;
}

void InputPacer::Stage(const Step& step) {
    Step s = step;
    if (steps_.size() >= kStagedLimit) {
        // Full: what lets go still goes in, anything else is dropped.
        if (s.kind == Step::kShift) {
            const uint8_t state = ShiftState();
            // With Alt (0x08) down, a release has value 0 and keeps mask 0x08; a press of a bit
            // not yet down ends with mask 0 and is dropped.
            s.mask = static_cast<uint8_t>(s.mask & state & ~s.value);  // the bits let go
            if (s.mask == 0) return;
        } else if (s.kind == Step::kMouse) {
            const uint16_t buttons = ButtonsAfterSteps();
            // Drops a report that presses a new button or changes no button, so only a release
            // passes.
            if ((s.value & ~buttons) != 0 || s.value == buttons) return;
        } else {
            machine_.BufferFullBeep();
            return;
        }
    }
    steps_.push_back(s);
    Deliver();
}

void InputPacer::Deliver() {
    while (!steps_.empty() && !waitingForIdle_) {
        const Step s = steps_.front();
        const bool shift = s.kind == Step::kShift;
        // The shift step stays at the front, so everything behind it waits too and the order is
        // kept.
        if (shift && inputSinceIdle_) break;
        steps_.pop_front();
        Apply(s);
        if (shift || s.togglesInsert) waitingForIdle_ = true;
        if (!shift) inputSinceIdle_ = true;
    }
}

void InputPacer::Apply(const Step& s) {
    switch (s.kind) {
        case Step::kKey:
            if (s.togglesInsert) machine_.SetShiftState(machine_.shiftState ^ kInsertLock);
            machine_.PushKey(s.value);
            break;
        case Step::kShift:
            // Merged into the state at delivery, so bits outside the mask keep what earlier steps
            // gave them.
            machine_.SetShiftState(
                static_cast<uint8_t>((machine_.shiftState & ~s.mask) | (s.value & s.mask)));
            break;
        case Step::kMouse: machine_.ReportMouse(s.row, s.column, s.value, s.half); break;
    }
}

}  // namespace platform
