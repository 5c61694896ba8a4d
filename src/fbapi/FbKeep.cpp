// Keeps the library non-empty while the wrapper grows.
