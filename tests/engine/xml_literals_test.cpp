// XML literals: the string asc.jar joins for `<a k={v}>{w}</a>` and the
// construct of XML or XMLList read by name print as the literal, so that the
// escaping of each expression stays; whatever a literal could not say stays
// the call it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_harness.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// Each row given to `h.check` holds a name, the bytecode of a method body and the lines expected
// from it. The rows run with `twoParameters`, so local 1 prints as param1 and local 2 as param2.
class engine_XmlLiteral : public ::testing::Test {
protected:
    EngineHarness h;
    MethodShape twoParameters = parameters(2);

    Code text(std::string_view s) { return Code().pushstring(h.string(s)); }
    // findpropstrict T; getproperty T; ...; construct 1; returnvalue
    Code literal(std::uint32_t type, const Code& markup) {
        // `markup` must leave exactly one string on the stack: findpropstrict and getproperty
        // leave the class below it, and construct 1 takes both.
        return Code().findpropstrict(type).getproperty(type).append(markup).construct(1).returnvalue();
    }
};

TEST_F(engine_XmlLiteral, TheJoinedStringPrintsAsTheLiteral) {
    const std::uint32_t xml = h.xmlType;
    const std::uint32_t list = h.xmlListType;
    // In the value row the code computes ("<v>" + escaped param1) + "</v>", and the escape opcode
    // becomes the braces. Attribute values lose either kind of quote, since the braces replace
    // them. A tag name is joined without an escape and has to appear again in the closing tag. In
    // the row joined on the right, the inner element is complete before "<a>" is added, so the
    // additions nest the other way round.
    h.check(
            {
                {"a constant", literal(xml, text("<list/>")), {"return <list/>;"}},
                {"an element's value",
                 literal(xml, text("<v>").getlocal1().esc_xelem().add().append(text("</v>")).add()),
                 {"return <v>{param1}</v>;"}},
                {"an attribute's value",
                 literal(xml, text("<v k=\"").getlocal1().esc_xattr().add().append(text("\" n='")).add().getlocal2()
                                  .esc_xattr().add().append(text("'/>")).add()),
                 {"return <v k={param1} n={param2}/>;"}},
                {"a tag's name",
                 literal(xml, text("<").getlocal1().add().append(text(">")).add().getlocal2().esc_xelem().add()
                                  .append(text("</")).add().getlocal1().add().append(text(">")).add()),
                 {"return <{param1}>{param2}</{param1}>;"}},
                {"an element joined on the right",
                 literal(xml, text("<a>").append(text("<b>")).getlocal1().esc_xelem().add().append(text("</b>"))
                                  .add().add().append(text("</a>")).add()),
                 {"return <a><b>{param1}</b></a>;"}},
                {"a list",
                 literal(list, text("").append(text("<a>")).getlocal1().esc_xelem().add().append(text("</a>")).add()
                                   .add()),
                 {"return <><a>{param1}</a></>;"}},
                {"an empty list", literal(list, text("")), {"return <></>;"}},
            },
            twoParameters);
}

TEST_F(engine_XmlLiteral, WhatALiteralCannotSayStaysTheCall) {
    const std::uint32_t xml = h.xmlType;
    // Each row breaks one condition of the literal. Braces would escape a value that the code
    // joins raw, and a brace within the markup would begin an expression. In these cases the
    // additions stay visible as the argument of the call, with the parentheses showing their
    // order.
    h.check(
        {
            {"new XML(s) itself", Code().findpropstrict(xml).append(text("<a/>")).constructprop(xml, 1).returnvalue(),
             {"return new XML(\"<a/>\");"}},
            {"a value joined unescaped",
             literal(xml, text("<a>").getlocal1().add().append(text("</a>")).add()),
             {"return new XML((\"<a>\" + param1) + \"</a>\");"}},
            {"a brace in the markup", literal(xml, text("<a>{</a>")), {"return new XML(\"<a>{</a>\");"}},
            {"an attribute value without its quotes",
             literal(xml, text("<v k=").getlocal1().esc_xattr().add().append(text("/>")).add()),
             {"return new XML((\"<v k=\" + param1) + \"/>\");"}},
            {"no element", literal(xml, text("text")), {"return new XML(\"text\");"}},
            {"a control byte", literal(xml, text("<a>\x01</a>")), {"return new XML(\"<a>\\x01</a>\");"}},
        },
        twoParameters);
}

}  // namespace
}  // namespace tolvask
