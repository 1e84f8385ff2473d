// zarvo-testhost: loads a VST 2 plug-in and drives it through its effect
// record from the command line. See Usage below.

#include <poll.h>

#include <cairo.h>
#include <xcb/xcb.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "TestHost/Audio.h"
#include "TestHost/Host.h"

namespace
{

const char* const Usage = R"(usage: zarvo-testhost PLUGIN.so [options]

Loads PLUGIN.so, calls its VSTPluginMain with a recording host callback and
drives the effect through its AEffect record only. Steps run in this order:
open, sample rate and block size, --program, --load-chunk, --set, the
listings, processing, --editor, --save-chunk, --calls, close.

  --info                 print the effect's record, names and capabilities
                         (the default when no other action is given)
  --params               list the parameters: number, name, display, label, value
  --programs             list the program names
  --program P            select program P
  --load-chunk FILE      hand the contents of FILE to the effect as a chunk
  --save-chunk FILE      write the effect's chunk into FILE
  --program-chunk        chunks are program chunks (default: bank chunks)
  --set N=V              set parameter N to the normalised value V (repeatable;
                         the effect takes values outside 0..1 as the nearest edge)
  --input FILE.wav       process a WAV file (16-bit PCM or 32-bit float)
  --signal KIND          process a generated signal: sine, noise, impulse, silence
  --seconds S            length of the generated signal (default 1)
  --frequency HZ         frequency of the sine (default 1000)
  --amplitude A          peak amplitude of the generated signal (default 0.5)
  --channels C           channels of the generated signal (default: the effect's inputs)
  --rate HZ              sample rate (default: the input file's, else 44100);
                         an input file must have this rate (it is not resampled)
  --block N              block size (default 512)
  --call KIND            replacing, inplace or accumulating (default replacing)
  --output FILE.wav      write the processed audio (32-bit float)
  --bands                also print the RMS level of input and output in three
                         bands (below 100 Hz, 700 .. 1400 Hz, above 8 kHz)
  --editor               show the plug-in's editor in a window of its own on the X
                         display named by DISPLAY, sized from the editor's rectangle
                         and the plug-in's size requests, until the window is
                         closed (a --save-chunk afterwards keeps what was edited)
  --screenshot FILE.png  show the editor as --editor does, write a PNG of the host's
                         window once the editor has drawn (after about one second
                         of idling), then close it
  --calls                print every call the plug-in made to the host, with its thread
  --help                 print this text

Processing prints the peak and RMS level of every input and output channel.
An input with fewer channels than the effect takes repeats its last channel;
channels beyond the effect's inputs are dropped (the host says which).
Exit codes: 0 success, 1 a failure while running, 2 a bad command line.
)";

// Numbers on the command line and in the output use the "C" conventions,
// whatever locale the environment names.
bool parseDouble(const std::string& text, double& value)
{
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

bool parseInt(const std::string& text, int64_t& value)
{
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

std::string fixed(double value, int decimals)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

std::string decibels(double linear)
{
    const double db = TestHost::ToDecibels(linear);
    if (std::isnan(db))
        return "nan";
    if (std::isinf(db))
        return db > 0.0 ? "+inf" : "-inf";
    return fixed(db, 2);
}

// "1 channel", "2 channels".
std::string count(int64_t n, const char* noun)
{
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// A path as dlopen should take it: a bare file name is looked up on the
// library search path, not in the current folder, which is not what a user
// who names a file in the current folder means.
std::string pluginPath(const std::string& path)
{
    return path.find('/') == std::string::npos ? "./" + path : path;
}

std::string fourChars(int32_t id)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const char c = static_cast<char>((static_cast<uint32_t>(id) >> shift) & 0xFF);
        text += (c >= 32 && c < 127) ? c : '.';
    }
    return text;
}

std::string hex(uint32_t value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "0x" << std::hex << std::setw(8) << std::setfill('0') << value;
    return out.str();
}

bool readFile(const std::string& path, std::vector<char>& bytes, std::string& error)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
    {
        error = "cannot open '" + path + "'";
        return false;
    }
    bytes.clear();
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        error = "cannot read '" + path + "'";
    return !failed;
}

bool writeFile(const std::string& path, const std::vector<char>& bytes, std::string& error)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        error = "cannot create '" + path + "'";
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written)
    {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

struct Options
{
    std::string plugin;
    bool info = false;
    bool params = false;
    bool programs = false;
    bool calls = false;
    bool bands = false;
    bool programChunk = false;
    bool editor = false;
    std::string screenshot;
    int64_t program = -1;
    bool setProgram = false;
    std::string loadChunk;
    std::string saveChunk;
    std::vector<std::pair<int64_t, double>> sets;
    std::string input;
    bool useSignal = false;
    TestHost::SignalKind signal = TestHost::SignalKind::Sine;
    double seconds = 1.0;
    double frequency = 1000.0;
    double amplitude = 0.5;
    int64_t channels = 0; // 0: the effect's inputs
    double rate = 0.0;    // when not given: the input's, else 44100
    bool rateGiven = false;
    int64_t block = 512;
    TestHost::ProcessCall call = TestHost::ProcessCall::Replacing;
    std::string output;
};

// Fills `options`; false with `error` on a bad command line.
bool parseArguments(int argc, char** argv, Options& options, std::string& error, bool& help)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        auto value = [&](std::string& out)
        {
            if (i + 1 >= args.size())
            {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](double& out)
        {
            std::string text;
            if (!value(text))
                return false;
            if (!parseDouble(text, out))
            {
                error = arg + ": '" + text + "' is not a number";
                return false;
            }
            return true;
        };
        auto integer = [&](int64_t& out)
        {
            std::string text;
            if (!value(text))
                return false;
            if (!parseInt(text, out))
            {
                error = arg + ": '" + text + "' is not a whole number";
                return false;
            }
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h")
            help = true;
        else if (arg == "--info")
            options.info = true;
        else if (arg == "--params")
            options.params = true;
        else if (arg == "--programs")
            options.programs = true;
        else if (arg == "--calls")
            options.calls = true;
        else if (arg == "--bands")
            options.bands = true;
        else if (arg == "--program-chunk")
            options.programChunk = true;
        else if (arg == "--editor")
            options.editor = true;
        else if (arg == "--program")
        {
            if (!integer(options.program))
                return false;
            options.setProgram = true;
        }
        else if (arg == "--load-chunk")
        {
            if (!value(options.loadChunk))
                return false;
        }
        else if (arg == "--save-chunk")
        {
            if (!value(options.saveChunk))
                return false;
        }
        else if (arg == "--screenshot")
        {
            if (!value(options.screenshot))
                return false;
            options.editor = true;
        }
        else if (arg == "--set")
        {
            if (!value(text))
                return false;
            const size_t eq = text.find('=');
            int64_t index;
            double v;
            if (eq == std::string::npos || !parseInt(text.substr(0, eq), index) ||
                !parseDouble(text.substr(eq + 1), v))
            {
                error = "--set: '" + text + "' is not N=V";
                return false;
            }
            options.sets.emplace_back(index, v);
        }
        else if (arg == "--input")
        {
            if (!value(options.input))
                return false;
        }
        else if (arg == "--signal")
        {
            if (!value(text))
                return false;
            if (!TestHost::ParseSignalKind(text, options.signal))
            {
                error = "--signal: unknown signal '" + text + "'";
                return false;
            }
            options.useSignal = true;
        }
        else if (arg == "--seconds")
        {
            if (!number(options.seconds))
                return false;
        }
        else if (arg == "--frequency")
        {
            if (!number(options.frequency))
                return false;
        }
        else if (arg == "--amplitude")
        {
            if (!number(options.amplitude))
                return false;
        }
        else if (arg == "--channels")
        {
            if (!integer(options.channels))
                return false;
            if (options.channels < 1 || options.channels > 64)
            {
                error = "--channels must lie in 1 .. 64";
                return false;
            }
        }
        else if (arg == "--rate")
        {
            if (!number(options.rate))
                return false;
            options.rateGiven = true;
        }
        else if (arg == "--block")
        {
            if (!integer(options.block))
                return false;
        }
        else if (arg == "--call")
        {
            if (!value(text))
                return false;
            if (!TestHost::ParseProcessCall(text, options.call))
            {
                error = "--call: unknown call '" + text + "'";
                return false;
            }
        }
        else if (arg == "--output")
        {
            if (!value(options.output))
                return false;
        }
        else if (!arg.empty() && arg[0] == '-')
        {
            error = "unknown option " + arg;
            return false;
        }
        else if (options.plugin.empty())
            options.plugin = arg;
        else
        {
            error = "more than one plug-in given: " + arg;
            return false;
        }
    }
    if (help)
        return true;
    if (options.plugin.empty())
    {
        error = "no plug-in given";
        return false;
    }
    if (!options.input.empty() && options.useSignal)
    {
        error = "--input and --signal exclude each other";
        return false;
    }
    if (options.block < 1 || options.block > (1 << 20))
    {
        error = "--block must lie in 1 .. 1048576";
        return false;
    }
    if (options.rateGiven &&
        (options.rate < 1.0 || options.rate > 4294967295.0 || options.rate != std::floor(options.rate)))
    {
        error = "--rate must be a positive whole number";
        return false;
    }
    if (options.seconds < 0.0 || options.seconds > 3600.0)
    {
        error = "--seconds must lie in 0 .. 3600";
        return false;
    }
    if (options.setProgram && (options.program < INT32_MIN || options.program > INT32_MAX))
    {
        error = "--program is out of range";
        return false;
    }
    for (const auto& set : options.sets)
        if (set.first < INT32_MIN || set.first > INT32_MAX)
        {
            error = "--set: the parameter number is out of range";
            return false;
        }
    const bool processing = !options.input.empty() || options.useSignal;
    if (!options.output.empty() && !processing)
    {
        error = "--output needs --input or --signal";
        return false;
    }
    if (!options.params && !options.programs && !options.calls && !processing && options.saveChunk.empty() &&
        options.loadChunk.empty() && options.sets.empty() && !options.setProgram && !options.editor)
        options.info = true;
    return true;
}

void printInfo(std::ostream& out, TestHost::Effect& effect)
{
    const TestHost::EffectInfo info = effect.Info();
    out << "magic          " << hex(static_cast<uint32_t>(info.magic)) << " '" << fourChars(info.magic)
        << "'\n";
    out << "unique ID      " << hex(static_cast<uint32_t>(info.uniqueID)) << " '" << fourChars(info.uniqueID)
        << "'\n";
    out << "effect name    \"" << info.effectName << "\"\n";
    out << "vendor         \"" << info.vendor << "\"\n";
    out << "product        \"" << info.product << "\"\n";
    out << "vendor version " << info.vendorVersion << "\n";
    out << "VST version    " << info.vstVersion << "\n";
    out << "version        " << info.version << "\n";
    out << "category       " << info.category << "\n";
    out << "flags          " << hex(static_cast<uint32_t>(info.flags))
        << ((info.flags & effFlagsHasEditor) ? " editor" : "")
        << ((info.flags & effFlagsCanReplacing) ? " replacing" : "")
        << ((info.flags & effFlagsProgramChunks) ? " chunks" : "") << "\n";
    out << "inputs         " << info.numInputs << "\n";
    out << "outputs        " << info.numOutputs << "\n";
    out << "parameters     " << info.numParams << "\n";
    out << "programs       " << info.numPrograms << "\n";
    out << "initial delay  " << info.initialDelay << "\n";
    out << "tail size      " << info.tailSize << "\n";
    out << "MIDI channels  " << info.midiInputChannels << " in, " << info.midiOutputChannels << " out\n";
    static const char* const queries[] = {"sendVstEvents",      "sendVstMidiEvent",
                                          "receiveVstEvents",   "receiveVstMidiEvent",
                                          "receiveVstTimeInfo", "offline",
                                          "midiProgramNames",   "bypass",
                                          "sizeWindow",         "conformsToWindowRules"};
    out << "can do        ";
    for (const char* query : queries)
        out << " " << query << "=" << effect.CanDo(query);
    out << "\n";
}

void printParameters(std::ostream& out, TestHost::Effect& effect)
{
    for (int32_t i = 0; i < effect.ParameterCount(); ++i)
        out << "parameter " << i << ": \"" << effect.ParameterName(i) << "\" \"" << effect.ParameterDisplay(i)
            << "\" \"" << effect.ParameterLabel(i) << "\" " << fixed(effect.GetParameter(i), 6) << "\n";
}

void printPrograms(std::ostream& out, TestHost::Effect& effect)
{
    const int32_t current = effect.Program();
    for (int32_t i = 0; i < effect.ProgramCount(); ++i)
        out << "program " << i << (i == current ? "*" : "") << ": \"" << effect.ProgramNameIndexed(i)
            << "\"\n";
}

void printLevels(std::ostream& out, const char* what, const TestHost::AudioData& audio)
{
    const std::vector<TestHost::Level> levels = TestHost::MeasureLevels(audio);
    for (size_t c = 0; c < levels.size(); ++c)
        out << what << " channel " << c << ": peak " << decibels(levels[c].peak) << " dBFS ("
            << fixed(levels[c].peak, 6) << "), RMS " << decibels(levels[c].rms) << " dBFS ("
            << fixed(levels[c].rms, 6) << ")\n";
}

// The host's window of the editor: a top-level of its own on the X display,
// which the plug-in's editor window goes into.
class EditorWindow
{
public:
    ~EditorWindow()
    {
        if (connection)
        {
            if (window)
                xcb_destroy_window(connection, window);
            xcb_disconnect(connection);
        }
    }

    bool Create(const std::string& title, int width, int height, std::string& error)
    {
        int screenNumber = 0;
        connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection))
        {
            const char* display = std::getenv("DISPLAY");
            error = std::string("cannot connect to the X display '") + (display ? display : "") + "'";
            return false;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        const xcb_screen_t* screen = screens.data;
        window = xcb_generate_id(connection);
        const uint32_t values[] = {screen->black_pixel,
                                   XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, Clamp(width), Clamp(height),
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        const xcb_atom_t utf8 = Atom("UTF8_STRING");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(title.size()), title.data());
        if (utf8)
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_NAME"), utf8, 8,
                                static_cast<uint32_t>(title.size()), title.data());
        protocols = Atom("WM_PROTOCOLS");
        deleteWindow = Atom("WM_DELETE_WINDOW");
        if (protocols && deleteWindow)
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1,
                                &deleteWindow);
        xcb_map_window(connection, window);
        xcb_flush(connection);
        // Shown before the editor opens in it, as hosts do.
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection))
        {
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped)
                return true;
        }
        error = "the X connection broke";
        return false;
    }

    void Resize(int width, int height)
    {
        const uint32_t size[] = {Clamp(width), Clamp(height)};
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        xcb_flush(connection);
    }

    // Reads the waiting events; false once the window was closed (the
    // window manager's delete request, or the window or the connection gone).
    bool HandleEvents()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        {
            const uint8_t type = event->response_type & 0x7F;
            if (type == XCB_CLIENT_MESSAGE)
            {
                auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->window == window && message->type == protocols &&
                    message->data.data32[0] == deleteWindow)
                    open = false;
            }
            else if (type == XCB_DESTROY_NOTIFY &&
                     reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == window)
            {
                open = false;
                window = 0;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection))
            open = false;
        return open;
    }

    // Waits until the X connection has something or the time has passed.
    void Wait(int milliseconds)
    {
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&fd, 1, milliseconds);
    }

    xcb_window_t Id() const { return window; }

    // Writes what the window shows, the editor's window inside it included,
    // as an RGB PNG file.
    bool SavePng(const std::string& path, std::string& error)
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        if (geometry == nullptr)
        {
            error = "cannot read the window's size";
            return false;
        }
        const int width = geometry->width;
        const int height = geometry->height;
        free(geometry);
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height), ~0u),
            nullptr);
        if (image == nullptr)
        {
            error = "cannot read the window's pixels";
            return false;
        }
        const uint8_t* data = xcb_get_image_data(image);
        const size_t length = static_cast<size_t>(xcb_get_image_data_length(image));
        bool written = false;
        // 24-bit colour comes as 32 bits a pixel, the byte order cairo's RGB24
        // also has on this machine.
        if (height > 0 && length >= static_cast<size_t>(width) * static_cast<size_t>(height) * 4u)
        {
            const size_t rowBytes = length / static_cast<size_t>(height);
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
            cairo_surface_flush(surface);
            unsigned char* pixels = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            if (pixels != nullptr)
            {
                for (int y = 0; y < height; ++y)
                    std::memcpy(pixels + static_cast<size_t>(y) * static_cast<size_t>(stride),
                                data + static_cast<size_t>(y) * rowBytes, static_cast<size_t>(width) * 4u);
                cairo_surface_mark_dirty(surface);
                written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
            }
            cairo_surface_destroy(surface);
            if (!written)
                error = "cannot write '" + path + "'";
        }
        else
        {
            error = "the window's pixels are not 32 bits each";
        }
        free(image);
        return written;
    }

private:
    static uint16_t Clamp(int size) { return static_cast<uint16_t>(std::min(std::max(size, 1), 32767)); }

    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t protocols = XCB_NONE;
    xcb_atom_t deleteWindow = XCB_NONE;
    bool open = true;
};

// Shows the effect's editor until its window is closed: the rectangle sizes
// the window, the editor opens in it by its id, idles about 30 times a second
// and follows the plug-in's size requests; then the editor is closed.
bool showEditor(TestHost::Host& host, TestHost::Effect& effect, const std::string& screenshot, std::string& error)
{
    if ((effect.Record()->flags & effFlagsHasEditor) == 0)
    {
        error = "the effect has no editor";
        return false;
    }
    int width = 1;
    int height = 1;
    auto readRect = [&] {
        ERect* rect = nullptr;
        if (effect.Dispatch(effEditGetRect, 0, 0, &rect) && rect)
        {
            width = rect->right - rect->left;
            height = rect->bottom - rect->top;
        }
    };
    readRect();
    EditorWindow window;
    const std::string name = effect.Info().effectName;
    if (!window.Create("zarvo-testhost: " + (name.empty() ? std::string("editor") : name), width, height, error))
        return false;
    size_t sizeRequests = host.CountCalls(audioMasterSizeWindow);
    if (effect.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window.Id()))) == 0)
    {
        error = "the effect could not open its editor";
        return false;
    }
    // Some editors know their size only once open.
    const int askedWidth = width;
    const int askedHeight = height;
    readRect();
    if (width != askedWidth || height != askedHeight)
        window.Resize(width, height);

    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(33);
    auto next = Clock::now();
    int idles = 0;
    while (window.HandleEvents())
    {
        const auto now = Clock::now();
        if (now >= next)
        {
            effect.Dispatch(effEditIdle);
            next = now + period;
            ++idles;
        }
        if (!screenshot.empty() && idles >= 30)
        {
            const bool saved = window.SavePng(screenshot, error);
            effect.Dispatch(effEditClose);
            return saved;
        }
        // The plug-in asked for another size: the window takes the last one.
        const std::vector<TestHost::HostCall> requests = host.CallsOf(audioMasterSizeWindow);
        if (requests.size() > sizeRequests)
        {
            sizeRequests = requests.size();
            window.Resize(requests.back().index, static_cast<int>(requests.back().value));
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        window.Wait(static_cast<int>(std::max<int64_t>(wait, 0)));
    }
    effect.Dispatch(effEditClose);
    return true;
}

int run(const Options& options)
{
    std::ostream& out = std::cout;
    TestHost::Host host;
    std::string error;
    std::unique_ptr<TestHost::Effect> effect = host.Load(pluginPath(options.plugin), error);
    if (!effect)
    {
        std::cerr << "zarvo-testhost: " << error << "\n";
        if (options.calls)
            for (const TestHost::HostCall& call : host.Calls())
                out << TestHost::DescribeCall(call) << "\n";
        return 1;
    }
    int status = 0;

    TestHost::AudioData input;
    const bool processing = !options.input.empty() || options.useSignal;
    if (!options.input.empty() && !TestHost::ReadWavFile(options.input, input, error))
    {
        std::cerr << "zarvo-testhost: " << error << "\n";
        return 1;
    }
    if (!options.input.empty() && options.rateGiven && options.rate != input.sampleRate)
    {
        std::cerr << "zarvo-testhost: '" << options.input << "' has a sample rate of "
                  << fixed(input.sampleRate, 0) << " Hz, not the " << fixed(options.rate, 0)
                  << " Hz of --rate; the test host does not resample (leave --rate out to use the file's)\n";
        return 2;
    }
    const double rate =
        options.rateGiven ? options.rate : (options.input.empty() ? 44100.0 : input.sampleRate);

    // Numbers that only the loaded effect can check.
    const int32_t parameterCount = effect->ParameterCount();
    for (const auto& set : options.sets)
        if (set.first < 0 || set.first >= parameterCount)
        {
            std::cerr << "zarvo-testhost: --set " << set.first << ": the effect's parameters are 0 .. "
                      << parameterCount - 1 << "\n";
            return 2;
        }
    if (options.setProgram && (options.program < 0 || options.program >= effect->ProgramCount()))
    {
        std::cerr << "zarvo-testhost: --program " << options.program << ": the effect's programs are 0 .. "
                  << effect->ProgramCount() - 1 << "\n";
        return 2;
    }

    // The output file is created before any work, so that a path that
    // cannot be written fails at once rather than after the rendering.
    if (!options.output.empty())
    {
        FILE* file = std::fopen(options.output.c_str(), "wb");
        if (!file)
        {
            std::cerr << "zarvo-testhost: cannot create '" << options.output << "'\n";
            return 1;
        }
        std::fclose(file);
    }

    effect->Open();
    effect->SetSampleRate(static_cast<float>(rate));
    effect->SetBlockSize(static_cast<int32_t>(options.block));
    if (options.setProgram)
        effect->SetProgram(static_cast<int32_t>(options.program));
    if (!options.loadChunk.empty())
    {
        std::vector<char> chunk;
        if (!readFile(options.loadChunk, chunk, error))
        {
            std::cerr << "zarvo-testhost: " << error << "\n";
            return 1;
        }
        if (effect->SetChunk(chunk, options.programChunk) == 0)
        {
            std::cerr << "zarvo-testhost: the effect refused the chunk '" << options.loadChunk << "'\n";
            status = 1;
        }
    }
    for (const auto& set : options.sets)
        effect->SetParameter(static_cast<int32_t>(set.first), static_cast<float>(set.second));

    if (options.info)
        printInfo(out, *effect);
    if (options.programs)
        printPrograms(out, *effect);
    if (options.params)
        printParameters(out, *effect);

    if (processing)
    {
        if (options.useSignal)
        {
            TestHost::SignalSpec signalSpec;
            signalSpec.kind = options.signal;
            signalSpec.channels = options.channels > 0 ? static_cast<int>(options.channels)
                                                 : std::max(effect->Record()->numInputs, 1);
            signalSpec.sampleRate = rate;
            signalSpec.frames = static_cast<int64_t>(std::llround(options.seconds * rate));
            signalSpec.amplitude = options.amplitude;
            signalSpec.frequency = options.frequency;
            input = TestHost::GenerateSignal(signalSpec);
        }
        input.sampleRate = rate;
        const int effectInputs = std::max(effect->Record()->numInputs, 0);
        if (input.ChannelCount() > effectInputs)
        {
            const int first = effectInputs;
            const int last = input.ChannelCount() - 1;
            std::cerr << "zarvo-testhost: the effect takes " << count(effectInputs, "input channel")
                      << "; input "
                      << (first == last
                              ? "channel " + std::to_string(first) + " is"
                              : "channels " + std::to_string(first) + " .. " + std::to_string(last) + " are")
                      << " dropped\n";
        }
        TestHost::RenderOptions render;
        render.blockSize = static_cast<int32_t>(options.block);
        render.call = options.call;
        TestHost::AudioData output;
        if (!effect->Render(input, render, output, error))
        {
            std::cerr << "zarvo-testhost: " << error << "\n";
            return 1;
        }
        printLevels(out, "input ", input);
        printLevels(out, "output", output);
        if (options.bands)
            for (const TestHost::Band& band : TestHost::ListeningBands())
            {
                const double before = TestHost::BandLevel(input, band);
                const double after = TestHost::BandLevel(output, band);
                const double change = TestHost::ToDecibels(after) - TestHost::ToDecibels(before);
                out << "band " << band.name << ": input RMS " << decibels(before) << " dBFS, output RMS "
                    << decibels(after) << " dBFS, change "
                    << (std::isfinite(change) ? (change >= 0.0 ? "+" : "") + fixed(change, 2)
                                              : std::string("n/a"))
                    << " dB\n";
            }
        if (!options.output.empty())
        {
            if (!TestHost::WriteWavFile(options.output, output, error))
            {
                std::cerr << "zarvo-testhost: " << error << "\n";
                status = 1;
            }
            else
                out << "wrote " << count(output.FrameCount(), "frame") << " of "
                    << count(output.ChannelCount(), "channel") << " to " << options.output << "\n";
        }
    }

    if (options.editor)
    {
        if (!showEditor(host, *effect, options.screenshot, error))
        {
            std::cerr << "zarvo-testhost: " << error << "\n";
            status = 1;
        }
        else if (!options.screenshot.empty())
        {
            out << "wrote the editor's window to " << options.screenshot << "\n";
        }
    }

    if (!options.saveChunk.empty())
    {
        std::vector<char> chunk;
        if (!effect->GetChunk(options.programChunk, chunk))
        {
            std::cerr << "zarvo-testhost: the effect gave no chunk\n";
            status = 1;
        }
        else if (!writeFile(options.saveChunk, chunk, error))
        {
            std::cerr << "zarvo-testhost: " << error << "\n";
            status = 1;
        }
        else
            out << "wrote a chunk of " << chunk.size() << " bytes to " << options.saveChunk << "\n";
    }

    effect->Close();
    if (options.calls)
        for (const TestHost::HostCall& call : host.Calls())
            out << TestHost::DescribeCall(call) << "\n";
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    std::cout.imbue(std::locale::classic());
    std::cerr.imbue(std::locale::classic());
    Options options;
    std::string error;
    bool help = false;
    if (!parseArguments(argc, argv, options, error, help))
    {
        std::cerr << "zarvo-testhost: " << error << "\n\n" << Usage;
        return 2;
    }
    if (help)
    {
        std::cout << Usage;
        return 0;
    }
    return run(options);
}
