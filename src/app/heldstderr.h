#pragma once

#include <QByteArray>

// Holds back what the program, Qt, its plugins and the libraries under them write to stderr
// for as long as it lives, so that a start that fails says its one line alone: what was held
// is written out once the hold is released, or dropped. Holds can nest. Where the hold cannot
// be made, everything goes out as it is written.
class HeldStderr
{
public:
    HeldStderr();
    ~HeldStderr();
    HeldStderr(const HeldStderr &) = delete;
    HeldStderr &operator=(const HeldStderr &) = delete;

    // Ends the hold and gives what was written during it.
    QByteArray end();
    // Ends the hold and writes out what was written during it.
    void release();

private:
    int held_ = -1;
    int real_ = -1;
};
