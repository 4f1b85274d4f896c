#include "tables/code_tables.h"
#include "tables/proficiency_limits.h"

#include "model/file_system.h"
#include "model/text_codec.h"

#include <charconv>
#include <limits>
#include <optional>

namespace tavrin {
namespace {

constexpr std::size_t kItemCapacity = 5001;
constexpr std::size_t kSpellCapacity = 501;

// One record of a .tv file as it stands there: a quoted text, a whole number, a quoted text.
// The texts are still Windows-1252.
struct TvRecord {
    std::string_view first;
    int number = 0;
    std::string_view last;
};

enum class ReadResult { Record, End, Failure };

// Fields are separated by commas or line breaks; spaces before a field are skipped; a text
// field stands in double quotes and may hold commas.
class TvReader {
public:
    explicit TvReader(std::string_view content) : rest_(content) {}

    // Failure for a record cut short by the end of the file or a field that is not of its form.
    ReadResult next(TvRecord& record) {
        skipBlankLines();
        if (rest_.empty())
            return ReadResult::End;
        if (!textField(record.first) || !separator(false) || !numberField(record.number) ||
            !separator(false) || !textField(record.last) || !separator(true))
            return ReadResult::Failure;
        return ReadResult::Record;
    }

private:
    void skipSpaces() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t'))
            rest_.remove_prefix(1);
    }

    void skipBlankLines() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t' ||
                                  rest_.front() == '\r' || rest_.front() == '\n'))
            rest_.remove_prefix(1);
    }

    bool textField(std::string_view& text) {
        skipSpaces();
        if (rest_.empty() || rest_.front() != '"')
            return false;
        const auto closing = rest_.find('"', 1);
        if (closing == std::string_view::npos)
            return false;
        text = rest_.substr(1, closing - 1);
        rest_.remove_prefix(closing + 1);
        return true;
    }

    bool numberField(int& number) {
        skipSpaces();
        bool negative = false;
        if (!rest_.empty() && (rest_.front() == '+' || rest_.front() == '-')) {
            negative = rest_.front() == '-';
            rest_.remove_prefix(1);
        }
        std::size_t digits = 0;
        int value = 0;
        while (digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9') {
            // A value past the cap fits no field; the caller's range check rejects it.
            if (value <= kNumberCap)
                value = value * 10 + (rest_[digits] - '0');
            ++digits;
        }
        if (digits == 0)
            return false;
        rest_.remove_prefix(digits);
        number = negative ? -value : value;
        return true;
    }

    // After a field: spaces, then a comma or a line break. The end of the file only closes the
    // last field of a record.
    bool separator(bool lastField) {
        skipSpaces();
        if (rest_.empty())
            return lastField;
        if (rest_.front() == ',' || rest_.front() == '\n') {
            rest_.remove_prefix(1);
            return true;
        }
        if (rest_.front() == '\r') {
            rest_.remove_prefix(rest_.starts_with("\r\n") ? 2 : 1);
            return true;
        }
        return false;
    }

    static constexpr int kNumberCap = 100000;
    std::string_view rest_;
};

bool fitsInt16(int value) {
    return value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

// Reads up to capacity records into records, each made by make (nullopt when its values do
// not fit). One record more than the capacity is a failure; the records before it stay.
template <typename Record, typename Make>
bool loadTable(FileSystem& fs, const std::filesystem::path& file, std::size_t capacity,
               std::vector<Record>& records, Make make) {
    records.clear();
    // The game's tables are a few dozen kilobytes.
    constexpr std::uint64_t kMaxTableFileSize = std::uint64_t{16} << 20;
    const auto content = readWholeFile(fs, file, kMaxTableFileSize);
    if (!content)
        return false;
    TvReader reader(*content);
    TvRecord raw;
    for (;;) {
        switch (reader.next(raw)) {
        case ReadResult::End:
            return true;
        case ReadResult::Failure:
            return false;
        case ReadResult::Record:
            break;
        }
        if (records.size() == capacity)
            return false;
        std::optional<Record> record = make(raw);
        if (!record)
            return false;
        records.push_back(std::move(*record));
    }
}

} // namespace

bool LoadItemCodeTable(const std::filesystem::path& file, ItemCodeTable& table, FileSystem& fs) {
    return loadTable(
        fs, file, kItemCapacity, table.records, [](const TvRecord& raw) -> std::optional<ItemCode> {
            if (!fitsInt16(raw.number))
                return std::nullopt;
            return ItemCode{fromWindows1252(raw.first), static_cast<std::int16_t>(raw.number),
                            fromWindows1252(raw.last)};
        });
}

bool LoadSpellCodeTable(const std::filesystem::path& file, SpellCodeTable& table, FileSystem& fs) {
    return loadTable(fs, file, kSpellCapacity, table.records,
                     [](const TvRecord& raw) -> std::optional<SpellCode> {
                         if (!fitsInt16(raw.number) || !fitsInt16(raw.number - 1))
                             return std::nullopt;
                         return SpellCode{fromWindows1252(raw.first),
                                          static_cast<std::int16_t>(raw.number - 1),
                                          fromWindows1252(raw.last)};
                     });
}

namespace {

// A whole number that is all of the text.
std::optional<int> wholeNumberIn(std::string_view text) {
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size())
        return std::nullopt;
    return value;
}

constexpr std::size_t kLimitCapacity = 4096;

} // namespace

bool LoadProficiencyLimits(const std::filesystem::path& file, ProficiencyLimits& limits,
                           FileSystem& fs) {
    struct Row {
        int classCode;
        int stat;
        int stars;
    };
    std::vector<Row> rows;
    const bool loaded =
        loadTable(fs, file, kLimitCapacity, rows, [](const TvRecord& raw) -> std::optional<Row> {
            const auto code = wholeNumberIn(raw.first);
            const auto stars = wholeNumberIn(raw.last);
            if (!code || !stars || *stars < 0 || *stars > 7)
                return std::nullopt;
            return Row{*code, raw.number, *stars};
        });
    limits.stars.clear();
    for (const Row& row : rows)
        limits.stars[{row.classCode, row.stat}] = row.stars;
    return loaded;
}

std::optional<int> ProficiencyLimits::limitFor(int classCode, int stat) const {
    const auto found = stars.find({classCode, stat});
    if (found == stars.end())
        return std::nullopt;
    return found->second;
}

std::string_view FindItemDescription(const ItemCodeTable& table, std::string_view code) {
    for (const ItemCode& item : table.records)
        if (item.Code == code)
            return item.Description;
    return kNoItemDescription;
}

} // namespace tavrin
