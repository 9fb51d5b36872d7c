// Compiled once for the forms' precompiled header.
