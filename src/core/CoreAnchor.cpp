// Core library anchor.
