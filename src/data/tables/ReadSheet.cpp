/*
 * Builds the spreadsheet addresses, fetches a tab through the current ISheetService and turns its
 * CSV text into rows of optional cells. The text is cut into lines first, then each line into
 * cells, which go into a column-first grid that is finally turned into rows. Host and service sit
 * in one shared slot and are looked up afresh at each use, so they can be set at any time before a
 * call. Network failures are logged and the callback is simply not run.
 */
#include "data/tables/ReadSheet.h"

#include <algorithm>
#include <cctype>

#include "data/tables/EngineSheetService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Settings.h"
#include "framework/ProcessState.h"

KF_REGISTER_RESET(ReadSheet::ResetForTests)

namespace {

// An empty host or a null service means "not set" and selects the running engine's own, so setting
// either back to that value restores the fallback.
struct SheetState {
    std::string host;
    std::shared_ptr<ISheetService> service;
};

SheetState& ReadSheetSlot() {
    // Built on first use, so the slot is ready even if another file's static initialiser reaches
    // it first.
    static SheetState s;
    return s;
}

bool ValidSheetId(const std::string& id) {
    // Characters such as '&', '/' and '#' are refused because the id is pasted into the address
    // unescaped. The cast is needed since isalnum is undefined for negative char values.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
    });
}

bool ValidGridId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The host set for this run, else the spreadsheet address of the running engine's settings.
std::string CurrentHost() {
    if (!ReadSheetSlot().host.empty()) return ReadSheetSlot().host;
    if (engine::Engine::Current()) return engine::PlatformServices::GetSettings().Endpoint(EngineSheetService::kEndpoint);
    return {};
}

std::shared_ptr<ISheetService> CurrentService() {
    if (ReadSheetSlot().service) return ReadSheetSlot().service;
    // This fallback is not stored in the slot, so a later call still notices a service that was
    // set or an engine that has stopped.
    if (engine::Engine::Current()) return std::make_shared<EngineSheetService>();
    return nullptr;
}

std::string HostWithSlash() {
    std::string h = CurrentHost();
    // An empty host stays empty rather than becoming "/", which would look like a set one.
    if (!h.empty() && h.back() != '/') h += '/';
    return h;
}

// Cell of a line at `pos` in the cell pattern of the import; returns the cell and moves pos past it and one
// following comma. Alternatives are tried in order: an empty cell before a comma, a quoted run, a plain run.
std::string NextCell(std::string_view line, size_t& pos) {
    // The caller must keep pos below line.size(). The comma after a cell is consumed with that
    // cell, so a comma found here means an empty one: "a,,b" gives "a", "" and "b".
    if (line[pos] == ',') {
        ++pos;
        return {};
    }
    if (line[pos] == '"') {
        // Tokens after the opening quote: single non-quote characters or doubled quotes, taken greedily; the
        // run then needs a closing quote, giving tokens back one at a time until one follows.
        std::vector<size_t> tokenEnds;
        size_t p = pos + 1;
        while (p < line.size()) {
            if (line[p] != '"') {
                ++p;
            } else if (p + 1 < line.size() && line[p + 1] == '"') {
                p += 2;
            } else {
                break;
            }
            tokenEnds.push_back(p);
        }
        // The longest run is tried first. In "a"" the last token ends at the end of the line with
        // no quote after it, so the run falls back to the quote after a and the cell is a. With no
        // usable closing quote, the plain run below takes the text, quotes included.
        for (size_t k = tokenEnds.size(); k > 0; --k) {
            size_t end = tokenEnds[k - 1];
            if (end < line.size() && line[end] == '"') {
                std::string cell(line.substr(pos + 1, end - pos - 1));
                pos = end + 1;
                if (pos < line.size() && line[pos] == ',') ++pos;
                return cell;
            }
        }
    }
    size_t end = line.find(',', pos);
    if (end == std::string_view::npos) end = line.size();
    std::string cell(line.substr(pos, end - pos));
    pos = end;
    if (pos < line.size()) ++pos; // the comma
    return cell;
}

void ReplaceDoubledQuotes(std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        // Skipping the second quote of a pair makes pairs collapse from left to right: three
        // quotes in a row become two, and four also become two.
        if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
    }
    s = std::move(out);
}

} // namespace

namespace SheetDetail {

// Quoted cells may contain CR LF breaks, which SmartSplit keeps; without the CR, list cells split
// cleanly at '\n' and headers compare equal to field names.
std::string RemoveCarriageReturns(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\r') out += c;
    return out;
}

// The row number counts from 0 with the header as row 0, so the first data row is reported as row
// 2.
void Fail(const std::string& field, size_t row, const std::string& cell, const std::string& why) {
    throw SheetImportError("row " + std::to_string(row) + ", column '" + field + "': '" + cell + "': " + why);
}

void LogElementType(std::string_view typeName) { engine::Log::Info("ReadSheet: list of ", typeName); }

} // namespace SheetDetail

void ReadSheet::SetHost(const std::string& host) { ReadSheetSlot().host = host; }
std::string ReadSheet::Host() { return CurrentHost(); }
void ReadSheet::SetService(std::shared_ptr<ISheetService> service) { ReadSheetSlot().service = std::move(service); }
void ReadSheet::ResetForTests() { ReadSheetSlot() = SheetState{}; }

std::string ReadSheet::CsvUrl(const std::string& id, const std::string& gridId) {
    if (CurrentHost().empty() || !ValidSheetId(id) || !ValidGridId(gridId)) return {};
    return HostWithSlash() + "spreadsheet/ccc?key=" + id + "&usp=sharing&output=csv&id=KEY&gid=" + gridId;
}

std::string ReadSheet::EditUrl(const std::string& sheetId, const std::string& gridId) {
    if (CurrentHost().empty() || !ValidSheetId(sheetId) || !ValidGridId(gridId)) return {};
    return HostWithSlash() + "spreadsheets/d/" + sheetId + "/edit#gid=" + gridId;
}

void ReadSheet::GetTable(const std::string& id, const std::string& gridId, const std::function<void(const SheetRows&)>& callBack) {
    // Capturing by reference relies on the download blocking: the callback runs before this call
    // returns. A service that answered later would leave the captures dangling.
    LoadWebClient(id, gridId, [&](const std::string& text) {
        if (callBack) callBack(ParseTable(text));
    });
}

void ReadSheet::LoadWebClient(const std::string& id, const std::string& gridId, const std::function<void(const std::string&)>& callBack) {
    // CsvUrl returns an empty address both for a missing host and for a bad id, so the host is
    // tested first to log the right cause.
    if (CurrentHost().empty()) {
        engine::Log::Error("ReadSheet: no spreadsheet host is set, so tab ", gridId, " is not downloaded");
        return;
    }
    std::string url = CsvUrl(id, gridId);
    if (url.empty()) {
        engine::Log::Error("ReadSheet: sheet id '", id, "' or tab id '", gridId, "' is not a valid id");
        return;
    }
    LoadWebClient3(url, callBack);
}

void ReadSheet::LoadWebClient3(const std::string& url, const std::function<void(const std::string&)>& callBack) {
    // The local shared pointer keeps the service alive even if the callback replaces it through
    // SetService.
    auto service = CurrentService();
    if (!service) {
        engine::Log::Error("ReadSheet: no network service to download ", url);
        return;
    }
    SheetDownload d = service->Download(url, DownloadTimeoutSeconds);
    if (!d.ok) {
        engine::Log::Error("ReadSheet: download of ", url, " failed (status ", d.status, "): ", d.error);
        return;
    }
    engine::Log::Info("ReadSheet: ", url, " answered ", d.text.size(), " bytes:\n", d.text);
    if (callBack) callBack(d.text);
}

bool ReadSheet::OpenUrl(const std::string& sheetId, const std::string& gridId) {
    std::string url = EditUrl(sheetId, gridId);
    if (url.empty()) {
        engine::Log::Error("ReadSheet: no edit address for sheet '", sheetId, "' tab '", gridId, "' (host set?)");
        return false;
    }
    auto service = CurrentService();
    if (!service) {
        engine::Log::Error("ReadSheet: no browser service to open ", url);
        return false;
    }
    return service->OpenUrl(url);
}

void ReadSheet::LogImportError(const std::string& id, const std::string& gridId, const std::string& what) {
    // The closing words hold because FillData returns without calling its callback after a
    // conversion error.
    engine::Log::Error("ReadSheet: sheet ", id, " tab ", gridId, ": ", what, "; the table keeps its records");
}

// Walks the text once, tracking whether it is inside quotes; line breaks there belong to the cell.
// Enclosing quotes are dropped and doubled ones become one, so x,"say ""hi""" comes out as x,say
// "hi". Commas are not protected: "a,b" in quotes leaves as a,b and is later split in two.
std::vector<std::string> ReadSheet::SmartSplit(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    bool inQuotes = false;
    bool afterCarriageReturn = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool lineEndedHere = false;
        if (!inQuotes) {
            if (c == '"') {
                inQuotes = true;
            } else if (c == '\r') {
                lines.push_back(std::move(current));
                // A moved-from string has unspecified content, so it is cleared before the next
                // line is collected.
                current.clear();
                lineEndedHere = true;
            } else if (c == '\n') {
                // The LF of a CR LF pair is dropped; a lone LF also ends a line, so files saved with Unix
                // line ends import the same as the service's CR LF text.
                if (!afterCarriageReturn) {
                    lines.push_back(std::move(current));
                    current.clear();
                }
            } else {
                current += c;
            }
        } else {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    current += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                current += c;
            }
        }
        // Recomputed for each character, so only an LF directly after an unquoted CR is dropped.
        // In CR LF LF the second LF still ends a line, an empty one.
        afterCarriageReturn = lineEndedHere;
    }
    // The remainder is added even when empty: text ending in a line break gives one extra empty
    // line, and empty text gives a single empty line.
    lines.push_back(std::move(current));
    return lines;
}

std::vector<std::string> ReadSheet::SplitCsvLine(std::string_view line) {
    std::vector<std::string> cells;
    // A trailing comma adds no cell: "a,b," gives two, because the loop stops once pos reaches the
    // end.
    size_t pos = 0;
    while (pos < line.size()) cells.push_back(NextCell(line, pos));
    return cells;
}

SheetGrid ReadSheet::SplitCsvGrid(std::string_view text) {
    std::vector<std::string> lines = SmartSplit(text);
    std::vector<std::vector<std::string>> cells;
    cells.reserve(lines.size());
    size_t width = 0;
    for (const auto& line : lines) {
        cells.push_back(SplitCsvLine(line));
        width = std::max(width, cells.back().size());
    }
    // One spare column and one spare line are added. For the lines "a,b" and "c" the grid is 3 by
    // 3, and grid[1][1] stays nullopt because the second line has no cell there, unlike an empty
    // cell, which holds "".
    width += 1;
    const size_t height = lines.size() + 1;
    SheetGrid grid(width, std::vector<SheetCell>(height));
    for (size_t y = 0; y < cells.size(); ++y) {
        for (size_t x = 0; x < cells[y].size(); ++x) {
            std::string cell = std::move(cells[y][x]);
            ReplaceDoubledQuotes(cell);
            grid[x][y] = std::move(cell);
        }
    }
    return grid;
}

SheetRows ReadSheet::GridToRows(const SheetGrid& grid) {
    SheetRows rows;
    if (grid.empty()) return rows;
    // The spare column is kept, so rows are one cell wider than the longest line; its header is
    // nullopt, and RecordsFromRows skips such columns.
    const size_t width = grid.size();
    const size_t lines = grid[0].size() > 0 ? grid[0].size() - 1 : 0; // the grid keeps one spare line
    rows.reserve(lines);
    for (size_t y = 0; y < lines; ++y) {
        std::vector<SheetCell> row(width);
        for (size_t x = 0; x < width; ++x) row[x] = grid[x][y];
        rows.push_back(std::move(row));
    }
    return rows;
}
