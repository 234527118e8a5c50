/*
 * Tells whether a failed write lost its reader, and decides whether that file is standard output
 * by comparing the device and inode of both descriptors.
 */
#include "frontend/output_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace port {

namespace {

bool SameNode(int a, int b) {
    struct stat first {}, second {};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace

ReaderGone CheckReader(std::FILE* file, int error) {
    // Both the stream's error flag and EPIPE are needed; any other failure counts as no.
    if (std::ferror(file) == 0 || error != EPIPE) return ReaderGone::no;
    return SameNode(fileno(file), STDOUT_FILENO) ? ReaderGone::standard_output : ReaderGone::other;
}

}  // namespace port
