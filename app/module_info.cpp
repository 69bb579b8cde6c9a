/*
 * Backs `--info`: loads a module, prints its facts as text lines or as one JSON object, frees it
 * and turns the load result into an exit status. The length the file gave is saved into
 * SongDuration before ScanSongTiming runs. Afterwards SongLength is compared with it, and the
 * scan's result says whether an end was found. Facts are printed only when the loader converted
 * the descriptions; the load result is printed in every case.
 */
#include "app/module_info.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

#include "app/json_text.h"
#include "app/timing_scan.h"
#include "engine/player_state.h"
#include "modules/mod_loader.h"
#include "platform/dos/code_page_437.h"
#include "platform/host/utf8_text.h"

namespace {

// snprintf cuts the text at 159 characters plus the terminator; the format must match the values'
// types.
std::string FormatLine(const char* format, auto... values) {
    char line[160];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

// What the timing scan found, next to the length the file gave.
struct SongDuration {
    // SongLength as loaded, taken before the timing scan, so it keeps the file's value for
    // comparison.
    uint8_t FileLength = 0;
    // ScanSongTiming's result; false means the scan found no end and the total is a lower bound.
    bool Complete = true;
};

// "Duration: M:SS.hh", and the positions actually played when the scan shortened the song.
void PrintDuration(const Module& song, const SongDuration& duration, std::ostream& out) {
    // A negative total is taken to mean the song ends in a backward jump; FormatSongTime gets it
    // with its sign.
    const int32_t total = SongTotalTicks();
    if (!duration.Complete) {
        out << "Duration: over " << FormatSongTime(total) << " (no end found)\n";
    } else if (total < 0) {
        out << "Duration: " << FormatSongTime(total) << " (ends in a backward jump)\n";
    } else {
        out << "Duration: " << FormatSongTime(total) << '\n';
    }
    if (song.SongLength != duration.FileLength) {
        out << "Plays:    " << int(song.SongLength) << " of " << int(duration.FileLength)
            << " positions\n";
    }
}

void PrintFacts(const Module& song, const SongDuration& duration, std::ostream& out) {
    out << "Title:    " << Cp437FieldToUtf8(song.Title) << '\n';
    // Only the 31-sample form carries a tag; any other sample count is printed as the 15-sample
    // form.
    if (song.SampleCount == MaxSamples) {
        out << "Format:   31 samples, tag \""
            << std::string(song.Signature.begin(), song.Signature.end()) << "\"\n";
    } else {
        out << "Format:   15 samples, no tag\n";
    }
    out << "Length:   " << int(duration.FileLength) << " positions\n";
    out << "Patterns: " << song.PatternCount << '\n';
    PrintDuration(song, duration, out);
    out << "Samples:\n";
    out << "   #  Name                    Length  Loop start  Loop end  Volume  Finetune\n";
    for (int i = 0; i < song.SampleCount; ++i) {
        const SampleHeader& sample = song.Samples[i];
        // Empty slots are skipped, but numbering still uses the slot index plus one, so gaps show
        // in the list.
        if (sample.Length == 0) {
            continue;
        }
        std::string name = Cp437FieldToUtf8(sample.Name);
        // Pad by characters shown, not bytes: names may hold accented letters.
        const size_t shown = platform::CountUtf8Characters(name);
        // A 5-character name that takes 7 bytes gets 17 spaces; names of 22 characters or more get
        // none and push the later columns right.
        name.append(shown < 22 ? 22 - shown : 0, ' ');
        out << FormatLine("  %2d  ", i + 1) << name
            << FormatLine("  %6u  %10u  %8u  %6u  %8u\n", unsigned(sample.Length),
                          unsigned(sample.LoopStart), unsigned(sample.LoopEnd),
                          unsigned(sample.Volume), unsigned(sample.Finetune));
    }
}

// Every fact of the text form, as one object; ticks are fiftieths of a second.
void PrintJsonFacts(const Module& song, const SongDuration& duration, std::ostream& out) {
    const int32_t total = SongTotalTicks();
    // JSON carries the magnitude, and the sign is reported separately as ends_in_backward_jump.
    const int32_t ticks = total < 0 ? -total : total;
    out << ",\"title\":" << JsonString(Cp437FieldToUtf8(song.Title));
    out << ",\"samples_in_format\":" << int(song.SampleCount);
    out << ",\"tag\":"
        << (song.SampleCount == MaxSamples
                ? JsonString(std::string(song.Signature.begin(), song.Signature.end()))
                : "null");
    out << ",\"length\":" << int(duration.FileLength);
    out << ",\"positions_played\":" << int(song.SongLength);
    out << ",\"patterns\":" << song.PatternCount;
    out << ",\"duration_ticks\":" << ticks;
    // With ticks as fiftieths of a second, 1500 ticks print as "30.00".
    out << ",\"duration_seconds\":" << FormatLine("%.2f", double(ticks) / TicksPerSecond);
    out << ",\"end_found\":" << JsonFlag(duration.Complete);
    // Reported only when the scan completed, so an open-ended song gives false here.
    out << ",\"ends_in_backward_jump\":" << JsonFlag(duration.Complete && total < 0);
    out << ",\"samples\":[";
    // Puts a comma before every object but the first, so empty slots leave no stray commas.
    bool first = true;
    for (int i = 0; i < song.SampleCount; ++i) {
        const SampleHeader& sample = song.Samples[i];
        if (sample.Length == 0) {
            continue;
        }
        out << (first ? "" : ",") << "{\"number\":" << i + 1
            << ",\"name\":" << JsonString(Cp437FieldToUtf8(sample.Name))
            << ",\"length\":" << sample.Length << ",\"loop_start\":" << sample.LoopStart
            << ",\"loop_end\":" << sample.LoopEnd << ",\"volume\":" << int(sample.Volume)
            << ",\"finetune\":" << int(sample.Finetune) << "}";
        first = false;
    }
    out << "]";
}

} // namespace

int PrintModuleInfo(std::string_view path, InfoForm form, std::ostream& out, std::ostream& errors) {
    LoadModule(path);
    const Module& song = LoadedModule;
    const uint8_t error = song.LoadError;
    // Facts are shown once the descriptions are converted; before that they are raw bytes.
    if (form == InfoForm::Json) {
        // The object is opened with the file name and always closed with the load fields, even
        // when no facts could be given.
        out << "{\"file\":" << JsonString(path);
        if (song.DescriptionsConverted) {
            SongDuration duration;
            duration.FileLength = song.SongLength;
            duration.Complete = ScanSongTiming();
            PrintJsonFacts(song, duration, out);
        }
        out << ",\"load\":" << JsonString(LoadErrorText[error])
            << ",\"loaded_completely\":" << JsonFlag(error == LoadOk) << "}\n";
    } else if (song.DescriptionsConverted) {
        SongDuration duration;
        duration.FileLength = song.SongLength;
        duration.Complete = ScanSongTiming();
        out << "File:     " << path << '\n';
        PrintFacts(song, duration, out);
        out << "Load:     " << LoadErrorText[error] << '\n';
    }
    // Freed before returning in both forms, once everything that reads the module has run.
    FreeModule();
    if (error == LoadOk) {
        return 0;
    }
    // The error line goes to the error stream in both forms, JSON included.
    errors << "corvantinelle: " << path << ": " << LoadErrorText[error] << '\n';
    return 1;
}
