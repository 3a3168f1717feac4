/*
 * Has glibc trim its heap, keeping no extra padding on top.
 */
#include "freedmemory.h"

#include <malloc.h>

void giveBackFreedMemory()
{
    malloc_trim(0);
}
