// The two small groups of routines that work directly on the hardware: the
// software-interrupt call with its register records, and the video memory
// copies. Everything above reaches the machine through these and through the
// screen, keyboard and mouse services.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/machine.h"

namespace support {

// Powers the program up on a machine: from now on every service works on it.
// A new machine is a new run: the module states of support/ start afresh.
void AttachMachine(platform::Machine& machine);
platform::Machine& Hardware();

// Register records: eight 16-bit words, or ten with the segments.
struct RegisterRecord {
    int16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, flags = 0;
};
struct RegisterRecordX {
    int16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, flags = 0, ds = -1, es = -1;
};

void CallInterrupt(int16_t& number, const RegisterRecord& in, RegisterRecord& out);
void CallInterruptWithSegments(int16_t& number, const RegisterRecordX& in, RegisterRecordX& out);

// A far address the services can read.
struct FarAddress {
    uint16_t segment = 0, offset = 0;
};
// Copies a buffer to where a service taking a far address can read it.
FarAddress LendBuffer(std::string_view bytes);

// The video memory of the current mode (asked of the video BIOS on every call).
uint8_t* TextVideoMemory();

}  // namespace support
