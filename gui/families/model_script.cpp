// The model-script writer: the whole model (Save, Save As) or the selected objects (Save As
// (Selected)) as engine command lines that rebuild it when the engine reads them back.
//
// A script is written into a new file next to the target, every write and the close are
// checked, and only a complete file takes the target's place: a failed save leaves the file that
// was there before as it was. The lines of the objects are written through their kinds
// (line_kind.h).
#include "gui/families/model_script.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "engine/bridge/numbers.h"
#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/curvilinear_routines.h"
#include "gui/bridge/draw_routines.h"
#include "gui/bridge/given_routines.h"
#include "gui/bridge/model_routines.h"
#include "gui/families/array_container.h"
#include "gui/families/container_families.h"
#include "gui/model/line_kind.h"
#include "gui/model/model_values.h"
#include "gui/widgets/console_port.h"

namespace aem {

namespace {

ScriptFileOpener s_scriptFileOpener = nullptr;

// The console report and the failure messages are formatted into this many characters.
constexpr std::size_t kMessageLength = 400;

std::string formatMessage(const char* format, const char* path) {
    char text[kMessageLength];
    std::snprintf(text, sizeof text, format, path);
    return text;
}

std::string formatReportLine(const char* format, int count, const char* path) {
    char text[kMessageLength];
    std::snprintf(text, sizeof text, format, count, path);
    return text;
}

// The file a save replaces: the path itself, or the file a symbolic link at the path points
// to, so that the link stays a link.
std::string replacedFile(const char* path) {
    char resolved[PATH_MAX];
    struct stat link {};
    if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode) && realpath(path, resolved) != nullptr) {
        return resolved;
    }
    return path;
}

// The mode the saved file gets: the replaced file's, or that of an ordinary new file.
mode_t savedFileMode(const std::string& target) {
    struct stat old {};
    if (stat(target.c_str(), &old) == 0) return old.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A new file in the target's folder with the mode the saved file is to have; its name in
// `name`. Null when it cannot be made.
std::FILE* openNewFileBeside(const std::string& target, std::string& name) {
    name = target + ".XXXXXX";
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) return nullptr;
    fchmod(descriptor, savedFileMode(target));
    close(descriptor);
    std::FILE* file = s_scriptFileOpener != nullptr ? s_scriptFileOpener(name.c_str())
                                                    : std::fopen(name.c_str(), "w");
    if (file == nullptr) std::remove(name.c_str());
    return file;
}

}  // namespace

void SetScriptFileOpener(ScriptFileOpener opener) {
    s_scriptFileOpener = opener;
}

ScriptResult ArrayContainer_c::WriteModelFile(const char* path) {
    return WriteScript(path, false);
}

ScriptResult ArrayContainer_c::WriteSelectedModelFile(const char* path) {
    return WriteScript(path, true);
}

ScriptResult ArrayContainer_c::WriteScript(const char* path, bool selectedOnly) {
    const std::string target = replacedFile(path);
    std::string newFile;
    m_outputFile = openNewFileBeside(target, newFile);
    if (m_outputFile == nullptr)
        return {false, formatMessage("Could not open the file %s \n", path)};
    WriteBlocks(selectedOnly);
    const bool written = std::ferror(m_outputFile) == 0;
    const bool closed = std::fclose(m_outputFile) == 0;
    m_outputFile = nullptr;
    if (!written || !closed || std::rename(newFile.c_str(), target.c_str()) != 0) {
        std::remove(newFile.c_str());
        return {false, formatMessage("Could not write the file %s \n", path)};
    }
    ReportScript(path, selectedOnly);
    return {};
}

void ArrayContainer_c::WriteBlocks(bool selectedOnly) {
    const int layers = m_window.values->INumOfLayers();
    m_written.fill(0);
    std::fprintf(m_outputFile, "  return\n");
    FamilyTable::forEachScriptRow([&](FamilyId family, const ScriptRow& step) {
        if (selectedOnly && !step.inSelected) return;
        const auto write = [&](int layer) {
            FamilyTable::call(*this, family, &ContainerFamily::write, m_outputFile, step.block,
                              layer, selectedOnly);
        };
        if (!step.perLayer) {
            write(0);
            return;
        }
        for (int layer = 1; layer <= layers; ++layer) write(layer);
        // The model-wide settings follow the last layer's aquifer block, whether or not a layer
        // has a global aquifer, so that a model without one keeps them. Their "layer" lines would
        // bring a layer into use at its defaults before its own block gives its properties, and
        // the engine checks each layer's aquifer block against the layers it has.
        if (step.block == ScriptBlock::Aquifers) WriteModelSettings();
    });
    std::fprintf(m_outputFile, "switch\n");
    std::fprintf(m_outputFile, "  end\n");
}

void ArrayContainer_c::WriteModelSettings() {
    // The engine's window, as a "window" line sets it: the canvas fits its own window to the
    // screen around it, which would move the saved one a little on every save and open.
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    ENGNgrgetwindow(&x1, &y1, &x2, &y2);
    WriteLine(m_outputFile, lines::kWindow, {x1, y1, x2, y2});
    WriteAquiferGivenBlock(m_outputFile);
    DensityPoints().WriteDensitySettings();
    ENGNmnwritesettings();
}

void ArrayContainer_c::ReportScript(const char* path, bool selectedOnly) {
    ConsolePort& console = *m_window.console;
    FamilyTable::forEachReportRow([&](FamilyId, const ReportRow& row) {
        const char* text = selectedOnly ? row.selected : row.all;
        if (text == nullptr) return;
        console.AddOutputLine(
            formatReportLine(text, m_written[static_cast<std::size_t>(row.line)], path));
    });
    // The engine has no keyword for phreatic-storage elements: they stay in the window only.
    const auto& phreatic = Varels().PhreaticVAs();
    const int unwritten = selectedOnly ? phreatic.selected.count : phreatic.all.count;
    if (unwritten > 0) {
        console.AddOutputLine(formatReportLine(
            "%d Phreatic Storage varels were not written to the file '%s' (the engine has no "
            "input for them)",
            unwritten, path));
    }
    // Nor has the engine what it refused: the script leaves it out, as the model the engine
    // solves does.
    if (NumRefusedByEngine() > 0) {
        console.AddOutputLine(formatReportLine(
            "%d objects the engine refused (drawn in the error colour) were not written to the "
            "file '%s'",
            NumRefusedByEngine(), path));
    }
    console.ScrollToBottom();
}

void ArrayContainer_c::NoteWritten(ReportLine line, int count) {
    m_written[static_cast<std::size_t>(line)] += count;
}

void ArrayContainer_c::WriteModelLine(std::string_view line) {
    if (m_outputFile == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), m_outputFile);
    std::fputc('\n', m_outputFile);
}

namespace {

// Whether the engine holds ponds, or rain and uniform flow that do not sum to zero.
bool hasGivenFlow(const ModelValues& values) {
    const int layers = values.INumOfLayers();
    double rainRate = 0.0;
    std::complex<double> rainCentre;
    double a = 0.0;
    double b = 0.0;
    double angle = 0.0;
    ENGNgvsendrain(&rainRate, &rainCentre, &a, &b, &angle);
    double sum = rainRate;
    for (int layer = 1; layer <= layers; ++layer) {
        double rate = 0.0;
        double direction = 0.0;
        ENGNgvsenduniform(&layer, &rate, &direction);
        sum += rate;
    }
    return !zyfon::sameTo5Digits(sum, 0.0) || ENGNgvnponds() != 0;
}

// Whether the engine holds what the window keeps no objects of (double-root elements, Bessel
// wells, measured heads, superblock boxes), or curvilinear strings the window has not read back.
bool holdsEngineOnlyObjects() {
    int geometries = 0;
    int strings = 0;
    ENGNstsendnumstr(&geometries);
    ENGNCUSENDNUMSTR(&strings);
    return ENGNdrcount() > 0 || ENGNbwcount() > 0 || ENGNaqnmeasuredheads() > 0 ||
           ENGNsbnboxes() > 0 || geometries > 0 || strings > 0;
}

}  // namespace

std::string ArrayContainer_c::EngineOnlyObjects() const {
    const struct {
        int count;
        const char* one;
        const char* many;
    } kinds[] = {{ENGNdrcount(), "double-root element", "double-root elements"},
                 {ENGNbwcount(), "Bessel well", "Bessel wells"},
                 {ENGNaqnmeasuredheads(), "measured head", "measured heads"},
                 {ENGNsbnboxes(), "superblock box", "superblock boxes"}};
    std::string text;
    for (const auto& kind : kinds) {
        if (kind.count <= 0) continue;
        if (!text.empty()) text += ", ";
        text += std::to_string(kind.count) + " " + (kind.count == 1 ? kind.one : kind.many);
    }
    return text;
}

bool ArrayContainer_c::HoldsModel() {
    for (int i = 0; i < Aquifers().NumInfAquifers(); ++i) {
        if (Aquifers().GetInfAquifer(i)->IsDefined() != 0) return true;
    }
    if (Polygons().NumPolygons() > 0 || Polygons().GetBoundingPolygon() != nullptr) return true;
    bool holds = false;
    FamilyTable::forEachReportRow([&](FamilyId family, const ReportRow& row) {
        // Every layer has its global aquifer object, defined or not.
        if (row.line == ReportLine::GlobalAquifers) return;
        holds =
            holds || FamilyTable::call(*this, family, &ContainerFamily::count, row.line, false) > 0;
    });
    return holds || hasGivenFlow(*m_window.values) || holdsEngineOnlyObjects();
}

void ArrayContainer_c::WriteAquiferGivenBlock(std::FILE* file) {
    const int layers = m_window.values->INumOfLayers();
    const int ponds = ENGNgvnponds();
    double rainRate = 0.0;
    std::complex<double> rainCentre;
    double a = 0.0;
    double b = 0.0;
    double angle = 0.0;
    if (!hasGivenFlow(*m_window.values)) return;
    std::fprintf(file, "given\n");
    for (int pond = 1; pond <= ponds; ++pond) {
        std::complex<double> centre;
        double radius = 0.0;
        double rate = 0.0;
        std::fprintf(file, "  layer %d\n", 1);
        ENGNgvsendpond(&pond, &centre, &radius, &rate);
        std::fprintf(file, "  pond\n");
        WriteLine(file, lines::kPond, {centre.real(), centre.imag(), radius, rate});
    }
    ENGNgvsendrain(&rainRate, &rainCentre, &a, &b, &angle);
    if (!zyfon::sameTo5Digits(rainRate, 0.0)) {
        std::fprintf(file, "  layer %d\n", 1);
        WriteLine(file, lines::kRain,
                  {rainRate, rainCentre.real(), rainCentre.imag(), a, b, angle});
    }
    for (int layer = 1; layer <= layers; ++layer) {
        double rate = 0.0;
        double direction = 0.0;
        ENGNgvsenduniform(&layer, &rate, &direction);
        if (zyfon::sameTo5Digits(rate, 0.0)) continue;
        std::fprintf(file, "  layer %d\n", layer);
        WriteLine(file, lines::kUniformFlow, {rate, direction});
    }
    std::fprintf(file, " return\n");
}

}  // namespace aem
