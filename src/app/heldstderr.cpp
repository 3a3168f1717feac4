/*
 * Points descriptor 2 at an in-memory file while a duplicate keeps the real stderr, then swaps it
 * back and reads the file out.
 */
#include "heldstderr.h"

#include "log/trefomatlog.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

HeldStderr::HeldStderr()
    : held_(memfd_create("trefomat-stderr", MFD_CLOEXEC))
    , real_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3))
{
    std::fflush(stderr);
    if (held_ >= 0 && real_ >= 0 && dup2(held_, STDERR_FILENO) >= 0)
        return;
    qCDebug(lcTrefomat) << "stderr cannot be held back; what is said goes out as it is said";
    if (held_ >= 0)
        close(held_);
    if (real_ >= 0)
        close(real_);
    held_ = real_ = -1;
}

HeldStderr::~HeldStderr()
{
    release();
}

QByteArray HeldStderr::end()
{
    // After a first end or a failed constructor real_ is -1, so a further call, the destructor's
    // included, gives nothing.
    if (real_ < 0)
        return {};
    std::fflush(stderr);
    dup2(real_, STDERR_FILENO);
    close(real_);
    real_ = -1;
    QByteArray said;
    char chunk[4096];
    ssize_t got = 0;
    // Descriptor 2 shared this file's offset, so the writes left it at their end.
    lseek(held_, 0, SEEK_SET);
    while ((got = read(held_, chunk, sizeof chunk)) > 0)
        said.append(chunk, got);
    close(held_);
    held_ = -1;
    return said;
}

void HeldStderr::release()
{
    const QByteArray said = end();
    std::fwrite(said.constData(), 1, std::size_t(said.size()), stderr);
}
