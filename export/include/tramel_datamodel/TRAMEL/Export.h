#pragma once
// Marks the package's classes and functions that hosts and NIMBA reach.
#define TRAMEL_EXPORT __attribute__((visibility("default")))
