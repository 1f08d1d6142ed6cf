// The project's own addresses and name as the plugin shows them: where corruption reports go,
// the project page of the about dialog and its author line. MAINTAINERS: every value below is an
// invented placeholder; replace them with the project's real ones before a release.
#pragma once

#include <string_view>

namespace quorvel {

// The repository whose new-issue page receives a report: "https://github.com/<owner>/<repo>",
// without a trailing slash. The link adds "/issues/new?title=...&body=...".
inline constexpr std::u16string_view reportRepositoryAddress = u"https://github.com/example/quorvel";

// The mailbox that receives a report sent by e-mail: a bare address, no name and no "mailto:".
inline constexpr std::u16string_view reportEmailAddress = u"reports@example.com";

// The project's web page, opened from the about dialog's link, whose text it also is.
inline constexpr std::u16string_view projectPageAddress = u"https://example.com/quorvel";

// The name in the about dialog's author line ("by <name>").
inline constexpr std::u16string_view authorName = u"Example Author";

static_assert(projectPageAddress.substr(0, 8) == u"https://" &&
                  projectPageAddress.find_first_of(u"<>\"' ") == std::u16string_view::npos,
              "the project page is a plain https address that the link markup can hold");

static_assert(reportRepositoryAddress.substr(0, 19) == u"https://github.com/",
              "reports are only ever sent to a repository on the project's issue tracker");
static_assert(reportRepositoryAddress.find_first_of(u"?#&\"' ") == std::u16string_view::npos &&
                  reportRepositoryAddress.back() != u'/',
              "the repository address must be a plain path with no query and no trailing slash");
static_assert(reportEmailAddress.find(u'@') != std::u16string_view::npos &&
                  reportEmailAddress.find_first_of(u"?&#:\"' ") == std::u16string_view::npos,
              "the report address must be a bare mailbox");

}  // namespace quorvel
