// Compiled once for the logic precompiled header.
