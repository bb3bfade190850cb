#include "settings/profile_text.h"

#include <optional>
#include <vector>

namespace tavrik {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kLineEnd = "\r\n";  // what Windows writes
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::size_t kNone = std::string_view::npos;

// One line of the file: its text without the line end, and where the next line starts.
struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = 0;
  bool HasLineEnd() const { return next > end; }
};

// A key line: the name, and where its value (blanks and quotes included) lies in the file.
struct KeyLine {
  std::string_view name;
  std::size_t value_begin = 0;
  std::size_t value_end = 0;
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = text.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find_first_of(kLineEnd, pos), text.size());
    std::size_t next = end;
    if (next < text.size()) next += text.compare(next, 2, kLineEnd) == 0 ? 2 : 1;
    lines.push_back({pos, end, next});
    pos = next;
  }
  return lines;
}

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == kNone) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  constexpr auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view Content(std::string_view text, const Line& line) {
  return text.substr(line.begin, line.end - line.begin);
}

// "[NAME]" with anything after the first ']' ignored; a '[' without ']' heads no section.
std::optional<std::string_view> SectionName(std::string_view content) {
  const std::string_view line = Trim(content);
  if (!line.starts_with('[')) return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == kNone) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

std::optional<KeyLine> ParseKey(std::string_view text, const Line& line) {
  const std::string_view content = Content(text, line);
  const std::string_view trimmed = Trim(content);
  if (trimmed.starts_with(';') || trimmed.starts_with('[')) return std::nullopt;
  const std::size_t equals = content.find('=');
  if (equals == kNone) return std::nullopt;
  const std::string_view name = Trim(content.substr(0, equals));
  if (name.empty()) return std::nullopt;
  return KeyLine{name, line.begin + equals + 1, line.end};
}

// Where a section's lines are: its header line and the first line of the next section.
struct SectionSpan {
  std::size_t header = kNone;
  std::size_t stop = 0;
};

SectionSpan FindSection(std::string_view text, const std::vector<Line>& lines,
                        std::string_view section) {
  SectionSpan span;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(Content(text, lines[i]));
    if (!name) continue;
    if (span.header != kNone) return {span.header, i};
    if (SameName(*name, section)) span.header = i;
  }
  span.stop = lines.size();
  return span;
}

struct KeySearch {
  std::optional<KeyLine> key;
  std::size_t last_key_line = kNone;  // of the section, when the key is missing
};

KeySearch FindKey(std::string_view text, const std::vector<Line>& lines, SectionSpan span,
                  std::string_view key) {
  KeySearch search;
  for (std::size_t i = span.header + 1; i < span.stop; ++i) {
    const auto parsed = ParseKey(text, lines[i]);
    if (!parsed) continue;
    if (SameName(parsed->name, key)) return {parsed, i};
    search.last_key_line = i;
  }
  return search;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::string KeyText(std::string_view key, std::string_view value) {
  std::string line(key);
  line += '=';
  line += value;
  line += kLineEnd;
  return line;
}

// Adds whole lines after the line that ends at `after`, first ending that line if it must.
std::string InsertLines(std::string_view text, const Line& after, std::string_view added) {
  std::string result(text.substr(0, after.next));
  if (!after.HasLineEnd()) result += kLineEnd;
  result += added;
  result += text.substr(after.next);
  return result;
}

std::string AppendSection(std::string_view text, const std::vector<Line>& lines,
                          std::string_view section, std::string_view key, std::string_view value) {
  std::string result(text);
  if (!lines.empty() && !lines.back().HasLineEnd()) result += kLineEnd;
  result += '[';
  result += section;
  result += ']';
  result += kLineEnd;
  result += KeyText(key, value);
  return result;
}

}  // namespace

std::string ProfileLookup(std::string_view text, std::string_view section, std::string_view key) {
  const std::vector<Line> lines = SplitLines(text);
  const SectionSpan span = FindSection(text, lines, section);
  if (span.header == kNone) return {};
  const auto found = FindKey(text, lines, span, key).key;
  if (!found) return {};
  const std::string_view raw =
      text.substr(found->value_begin, found->value_end - found->value_begin);
  return std::string(Unquote(Trim(raw)));
}

std::string ProfileReplace(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value) {
  const std::vector<Line> lines = SplitLines(text);
  const SectionSpan span = FindSection(text, lines, section);
  if (span.header == kNone) return AppendSection(text, lines, section, key, value);
  const KeySearch search = FindKey(text, lines, span, key);
  if (search.key) {
    // Blanks after '=' belong to the line's layout, not to the old value.
    const std::string_view after = text.substr(search.key->value_begin);
    const std::size_t value_begin =
        search.key->value_begin +
        std::min(after.find_first_not_of(kBlanks), search.key->value_end - search.key->value_begin);
    std::string result(text.substr(0, value_begin));
    result += value;
    result += text.substr(search.key->value_end);
    return result;
  }
  const std::size_t after = search.last_key_line == kNone ? span.header : search.last_key_line;
  return InsertLines(text, lines[after], KeyText(key, value));
}

}  // namespace tavrik
