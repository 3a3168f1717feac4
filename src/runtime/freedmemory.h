#pragma once

// Gives the memory that the program has freed back to the system. The allocator keeps what
// lies between blocks still in use, such as what a box or a first paint used for a moment;
// given back, it costs the system nothing until it is needed again.
void giveBackFreedMemory();
