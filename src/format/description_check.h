#pragma once

// Checks on the catalog description while it is encoded at compile time. A
// broken rule stops the constant evaluation: the compiler reports the call of
// CatalogDescriptionError, whose argument says what was wrong.

// Deliberately not constexpr: reaching it is not a constant expression.
inline void CatalogDescriptionError(const char* what) {
  static_cast<void>(what);
  __builtin_trap();
}

constexpr void Require(bool holds, const char* what) {
  if (!holds) CatalogDescriptionError(what);
}
