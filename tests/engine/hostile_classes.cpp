#include "hostile_classes.h"

#include "engine_harness.h"
#include "flow_code.h"
#include "support/swf_writer.h"

namespace tolvask::testing {
namespace {

constexpr int kTextDoublings = 19;  // "ab" doubled this often is one text of the longest length

// A method whose body only returns.
std::uint32_t addEmptyMethod(AbcWriter& abc) {
    std::uint32_t method = abc.addMethod({});
    abc.addBody(bodyFor(method, Code().getlocal0().pushscope().returnvoid().bytes()));
    return method;
}

// A class "Hostile" whose instance methods are `methods`, each under a trait of its own.
void addHostileClass(AbcWriter& abc, const std::vector<std::uint32_t>& methods) {
    InstanceSpec instance;
    instance.name = abc.qualifiedName("", "Hostile");
    instance.flags = 0x01;
    instance.iinit = addEmptyMethod(abc);
    for (std::size_t i = 0; i < methods.size(); ++i) {
        instance.traits.push_back(methodTrait(abc.qualifiedName("", "m" + std::to_string(i)), methods[i]));
    }
    ClassSpec cls;
    cls.cinit = addEmptyMethod(abc);
    std::uint32_t index = abc.addClass(instance, cls);
    abc.addScript(addEmptyMethod(abc), {classTrait(instance.name, index)});
}

// Pushes a text of the longest length there is.
Code longestText(AbcWriter& abc) {
    Code code;
    code.pushstring(abc.addString("ab"));
    for (int i = 0; i < kTextDoublings; ++i) {
        code.dup().add();
    }
    return code;
}

std::uint32_t addBody(AbcWriter& abc, const Code& code, std::vector<ExceptionSpec> exceptions = {}) {
    std::uint32_t method = abc.addMethod({});
    BodySpec body = bodyFor(method, code.bytes());
    body.maxStack = 4;
    body.exceptions = std::move(exceptions);
    abc.addBody(body);
    return method;
}

// One short body that throws the longest text sixty times, named by many
// traits: each trait prints it again.
HostileClass repeatedThrows() {
    HostileClass hostile{"repeated_throws",
                         "one body of long throws under 64 traits",
                         {},
                         "// members left out: the class text is too long"};
    Code code = longestText(hostile.abc);
    for (int i = 0; i < 60; ++i) {
        code.dup().throw_();
    }
    code.returnvoid();
    std::uint32_t method = addBody(hostile.abc, code);
    addHostileClass(hostile.abc, std::vector<std::uint32_t>(64, method));
    return hostile;
}

// Try ranges that all start at the top of a loop a lookupswitch sends
// decoding round, each handler throwing the longest text again.
HostileClass nestedExceptions(int kTries, const char* name) {
    HostileClass hostile{name, "nested try ranges in an endless loop of throws", {}, "// TODO: decoding stopped"};
    FlowCode f;
    f.put(longestText(hostile.abc));
    f.at("top");
    for (int i = 0; i < kTries; ++i) {
        f.at("try" + std::to_string(i)).put(Code().dup().throw_());
    }
    f.at("end").put(Code().pushbyte(0)).lookupswitch("top", {"try0", "try1"});
    f.at("handler").put(Code().dup().throw_()).jump("top");
    std::vector<ExceptionSpec> ranges;
    for (int i = 0; i < kTries; ++i) {
        ranges.push_back({f.offsetOf("try" + std::to_string(i)), f.offsetOf("end"), f.offsetOf("handler"), 0, 0});
    }
    std::uint32_t method = addBody(hostile.abc, f.code(), ranges);
    addHostileClass(hostile.abc, std::vector<std::uint32_t>(16, method));
    return hostile;
}

// f0 makes ten closures of f1, f1 ten of f2, and so on: printed inline, the
// last one would be printed ten to the twentieth times.
HostileClass closureFanOut() {
    HostileClass hostile{"closure_fan_out",
                         "closures ten wide and twenty deep",
                         {},
                         "// TODO: decoding stopped: the text of this body grew too large"};
    constexpr int kLevels = 20;
    std::vector<std::uint32_t> methods;
    for (int i = 0; i < kLevels; ++i) {
        methods.push_back(hostile.abc.addMethod({}));
    }
    for (int i = 0; i < kLevels; ++i) {
        Code code;
        for (int j = 0; i + 1 < kLevels && j < 10; ++j) {
            code.newfunction(methods[static_cast<std::size_t>(i) + 1]).pop();
        }
        code.returnvoid();
        hostile.abc.addBody(bodyFor(methods[static_cast<std::size_t>(i)], code.bytes()));
    }
    addHostileClass(hostile.abc, {methods[0]});
    return hostile;
}

// A chain of closures thousands deep: each makes the next.
HostileClass closureChain() {
    HostileClass hostile{"closure_chain",
                         "closures nested five thousand deep",
                         {},
                         "// TODO: decoding stopped: closures nested too deep"};
    constexpr int kLevels = 5000;
    std::vector<std::uint32_t> methods;
    for (int i = 0; i < kLevels; ++i) {
        methods.push_back(hostile.abc.addMethod({}));
    }
    for (int i = 0; i < kLevels; ++i) {
        Code code;
        if (i + 1 < kLevels) {
            code.newfunction(methods[static_cast<std::size_t>(i) + 1]).pop();
        }
        code.returnvoid();
        hostile.abc.addBody(bodyFor(methods[static_cast<std::size_t>(i)], code.bytes()));
    }
    addHostileClass(hostile.abc, {methods[0]});
    return hostile;
}

// A try range of jumps that each look for the range's end past a long run
// of debug instructions, in a loop: every jump of every round reads the
// whole run again.
HostileClass debugRun() {
    HostileClass hostile{"debug_run",
                         "jumps in a try range that look across a long run of debug lines",
                         {},
                         "// TODO: decoding stopped: this body does not come to an end"};
    FlowCode f;
    f.at("top");
    for (int i = 0; i < 500; ++i) {
        f.jump("next" + std::to_string(i)).at("next" + std::to_string(i));
    }
    f.at("run");
    for (int i = 0; i < 4000; ++i) {
        f.put(Code().debugline(1));
    }
    f.put(Code().pushbyte(0)).lookupswitch("top", {"top"});
    f.at("handler").put(Code().returnvoid());
    std::uint32_t method =
        addBody(hostile.abc, f.code(), {{f.offsetOf("top"), f.offsetOf("run"), f.offsetOf("handler"), 0, 0}});
    addHostileClass(hostile.abc, {method});
    return hostile;
}

// One long body that prints nothing, made as a closure thousands of times:
// each copy is printed, and each is within its own bound.
HostileClass repeatedClosure() {
    HostileClass hostile{"repeated_closure",
                         "a long closure made five thousand times",
                         {},
                         "// TODO: decoding stopped: the class took too much work"};
    Code quiet;
    for (int i = 0; i < 60000; ++i) {
        quiet.nop();
    }
    quiet.returnvoid();
    std::uint32_t closure = addBody(hostile.abc, quiet);
    Code code;
    for (int i = 0; i < 5000; ++i) {
        code.newfunction(closure).pop();
    }
    code.returnvoid();
    addHostileClass(hostile.abc, {addBody(hostile.abc, code)});
    return hostile;
}

// A lookupswitch of thirty thousand cases that sends decoding back to
// itself: each round reads every case again.
HostileClass wideSwitch() {
    HostileClass hostile{"wide_switch",
                         "a lookupswitch of 30,000 cases in an endless loop",
                         {},
                         "// TODO: decoding stopped: this body does not come to an end"};
    FlowCode f;
    f.at("top").put(Code().pushbyte(0)).lookupswitch("top", std::vector<std::string>(30000, "top"));
    f.put(Code().returnvoid());
    addHostileClass(hostile.abc, {addBody(hostile.abc, f.code())});
    return hostile;
}

// A loop of short statements under many traits: what a line costs is mostly
// its record, not its text, and each line is work for the class.
HostileClass shortLines() {
    HostileClass hostile{"short_lines",
                         "a loop of short statements under 2,000 traits",
                         {},
                         "// TODO: decoding stopped: the class took too much work"};
    FlowCode f;
    f.at("top");
    for (int i = 0; i < 4000; ++i) {
        f.put(Code().returnvoid());
    }
    f.put(Code().pushbyte(0)).lookupswitch("top", {"top"});
    std::uint32_t method = addBody(hostile.abc, f.code());
    addHostileClass(hostile.abc, std::vector<std::uint32_t>(2000, method));
    return hostile;
}

}  // namespace

std::vector<HostileClass> hostileClasses() {
    std::vector<HostileClass> all;
    all.push_back(repeatedThrows());
    all.push_back(nestedExceptions(24, "nested_exceptions"));
    // About 2 KB of code: the text bounds grow with it.
    all.push_back(nestedExceptions(400, "nested_exceptions_2k"));
    all.push_back(closureFanOut());
    all.push_back(closureChain());
    all.push_back(debugRun());
    all.push_back(repeatedClosure());
    all.push_back(wideSwitch());
    all.push_back(shortLines());
    return all;
}

Bytes hostileSwf(const HostileClass& hostile) {
    return swfFile({doAbcTag("hostile", hostile.abc.build()), endTag()}, Compression::Zlib);
}

}  // namespace tolvask::testing
