/*
 * Routes software interrupts and video memory access to the one platform::Machine whose address is
 * kept here. A call copies a record into the machine's registers, filtering the flags on the way,
 * runs the interrupt and copies the registers back. AttachMachine has to come first, because
 * Hardware() dereferences the pointer it sets and the other routines go through Hardware().
 */
#include "support/hardware.h"

#include <cstring>

namespace support {

// Declared here since neither module's header offers them.
void ResetMouseModule();   // support/mouse.cpp
void ResetScreenModule();  // support/screen.cpp

namespace {
platform::Machine* g_machine = nullptr;

// Flags taken from a record: carry, parity, auxiliary carry, zero, sign,
// trap, direction, overflow. Interrupts stay enabled whatever it says.
constexpr uint16_t kFlagsMask = 0x0FD5;

platform::Registers Load(const RegisterRecord& in) {
    platform::Registers r;
    r.ax = static_cast<uint16_t>(in.ax);
    r.bx = static_cast<uint16_t>(in.bx);
    r.cx = static_cast<uint16_t>(in.cx);
    r.dx = static_cast<uint16_t>(in.dx);
    r.bp = static_cast<uint16_t>(in.bp);
    r.si = static_cast<uint16_t>(in.si);
    r.di = static_cast<uint16_t>(in.di);
    r.flags = static_cast<uint16_t>(static_cast<uint16_t>(in.flags) & kFlagsMask) | 0x0200;
    return r;
}

// Serves both record types. Just one of them has segments, so CallInterruptWithSegments copies
// those itself.
template <typename Record>
void Store(const platform::Registers& r, Record& out) {
    out.ax = static_cast<int16_t>(r.ax);
    out.bx = static_cast<int16_t>(r.bx);
    out.cx = static_cast<int16_t>(r.cx);
    out.dx = static_cast<int16_t>(r.dx);
    out.bp = static_cast<int16_t>(r.bp);
    out.si = static_cast<int16_t>(r.si);
    out.di = static_cast<int16_t>(r.di);
    out.flags = static_cast<int16_t>(r.flags);
}
}  // namespace

void AttachMachine(platform::Machine& machine) {
    g_machine = &machine;
    ResetMouseModule();
    ResetScreenModule();
}

platform::Machine& Hardware() { return *g_machine; }

// A number outside 0..255 comes back as -1 with out untouched. in is read in full before out is
// written, so both may be the same record, as in TextVideoMemory.
void CallInterrupt(int16_t& number, const RegisterRecord& in, RegisterRecord& out) {
    if (number < 0 || number > 255) {
        number = -1;
        return;
    }
    platform::Registers r = Load(in);
    Hardware().Interrupt(number, r);
    Store(r, out);
}

void CallInterruptWithSegments(int16_t& number, const RegisterRecordX& in, RegisterRecordX& out) {
    if (number < 0 || number > 255) {
        number = -1;
        return;
    }
    const RegisterRecord plain{in.ax, in.bx, in.cx, in.dx, in.bp, in.si, in.di, in.flags};
    platform::Registers r = Load(plain);
    // -1 keeps the current segment; the program's own data lives in the
    // transfer segment.
    r.ds = in.ds == -1 ? platform::kTransferSegment : static_cast<uint16_t>(in.ds);
    r.es = in.es == -1 ? platform::kTransferSegment : static_cast<uint16_t>(in.es);
    Hardware().Interrupt(number, r);
    Store(r, out);
    out.ds = static_cast<int16_t>(r.ds);
    out.es = static_cast<int16_t>(r.es);
}

// Bytes beyond the size of the transfer memory are dropped. Each call copies to offset 0, so a
// second buffer overwrites the first: finish with one before lending the next.
FarAddress LendBuffer(std::string_view bytes) {
    auto& memory = Hardware().transferMemory;
    const size_t n = std::min(bytes.size(), memory.size());
    std::memcpy(memory.data(), bytes.data(), n);
    return {platform::kTransferSegment, 0};
}

uint8_t* TextVideoMemory() {
    int16_t number = 0x10;
    RegisterRecord r;
    r.ax = 0x0F00;
    CallInterrupt(number, r, r);
    // The high byte holds the column count and has to be masked off: 0x5003 gives mode 3 and the
    // colour segment, 0x5007 gives mode 7 and the monochrome one.
    const uint16_t segment =
        (r.ax & 0xFF) == 7 ? platform::kMonoTextSegment : platform::kColourTextSegment;
    return Hardware().FarPointer(segment, 0, platform::kVideoBytes);
}

}  // namespace support
