/*
 * Gives RunBatch two memory streams in place of standard output and standard error, then returns
 * its status with both texts.
 */
#pragma once
// Runs `pex --batch` in the test's process and captures what it prints.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pex/batch/batch.h"

struct BatchRun {
    int status;
    std::string out;
    std::string err;
};

inline BatchRun Batch(const std::vector<std::string>& args) {
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    const int status = RunBatch(args, out, err);
    // The buffers and sizes are valid only after a flush or close, so both streams are closed
    // before the texts are copied and freed.
    std::fclose(out);
    std::fclose(err);
    BatchRun r{status, std::string(outText, outSize), std::string(errText, errSize)};
    std::free(outText);
    std::free(errText);
    return r;
}
