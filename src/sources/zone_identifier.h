// Where a downloaded file came from, as the browser recorded it in the file's
// Zone.Identifier stream: HostUrl and ReferrerUrl under [ZoneTransfer].
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/file_system.h"

namespace glossira {

// The URL without the user name and password of its authority
// (`ftp://user:secret@host/a` -> `ftp://host/a`).
std::string WithoutCredentials(std::string_view url);

// `name` + " загружен с " + HostUrl [+ ", страница " + ReferrerUrl], from
// the stream's text; nothing when it holds no HostUrl.
std::optional<std::string> ZoneLine(std::string_view stream, std::string_view name);

// The line for the file at `targetPath` + ":Zone.Identifier"; nothing when
// the stream is missing, holds no HostUrl or cannot be read.
std::optional<std::string> ReadZoneLine(FileSystem& fs, const std::string& targetPath, std::string_view name);

}  // namespace glossira
