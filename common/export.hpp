// Marks the one extern "C" entry a library build exports.
#pragma once

#define SELKA_EXPORT extern "C" __attribute__((visibility("default")))
