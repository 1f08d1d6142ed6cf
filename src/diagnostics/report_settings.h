// Where corruption reports go. MAINTAINERS: both values below are invented placeholders; replace
// them with the project's real repository address and report mailbox before a release.
#pragma once

#include <string_view>

namespace quorvel {

// The repository whose new-issue page receives a report: "https://github.com/<owner>/<repo>",
// without a trailing slash. The link adds "/issues/new?title=...&body=...".
inline constexpr std::u16string_view reportRepositoryAddress = u"https://github.com/example/quorvel";

// The mailbox that receives a report sent by e-mail: a bare address, no name and no "mailto:".
inline constexpr std::u16string_view reportEmailAddress = u"reports@example.com";

static_assert(reportRepositoryAddress.substr(0, 19) == u"https://github.com/",
              "reports are only ever sent to a repository on the project's issue tracker");
static_assert(reportRepositoryAddress.find_first_of(u"?#&\"' ") == std::u16string_view::npos &&
                  reportRepositoryAddress.back() != u'/',
              "the repository address must be a plain path with no query and no trailing slash");
static_assert(reportEmailAddress.find(u'@') != std::u16string_view::npos &&
                  reportEmailAddress.find_first_of(u"?&#:\"' ") == std::u16string_view::npos,
              "the report address must be a bare mailbox");

}  // namespace quorvel
