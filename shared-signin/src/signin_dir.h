// Where the maker's desktop applications of one user meet: the per-user sign-in directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace signin {

// VEMRA_SIGNIN_DIR when set and not empty; otherwise "vemra-signin-<hash of HOME>" in
// XDG_RUNTIME_DIR, or in the temporary directory. Reads the environment on every call and
// creates nothing. Environment values are taken as raw bytes.
std::filesystem::path signin_dir();

// The low 32 bits of the 64-bit FNV-1a hash of the bytes.
std::uint32_t home_hash(std::string_view bytes);

}  // namespace signin
