// String literals with escapes (quotes, backslashes, control characters, \x and \u) and non-ASCII text, traced as codes.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private static const SEP:String = "\t|\t";
        private var greeting:String = "h\u00e9llo w\u00f6rld";

        public function Test() {
            var quotes:String = "say \"hi\" and 'bye'";
            var single:String = 'it\'s "fine"';
            trace("quotes", quotes, single, quotes.length);
            var back:String = "C:\\dir\\file.txt";
            trace("backslash", back, back.length, back.indexOf("\\"));
            var ctl:String = "a\nb\tc\rd\be\ff\vg";
            trace("control codes", codes(ctl));
            trace("hex and unicode", codes("\x41\x7a\u0041\u20ac\u00ff"), "\x41\u0042C");
            trace("non-ascii", codes("日本語"), "日本語".length, codes("ÅÄÖ"), codes(greeting));
            trace("surrogates", codes("\ud83d\ude00"), "\ud83d\ude00".length);
            trace("separator", codes(SEP), SEP.length);
            var nul:String = "x\u0000y";
            trace("nul char", nul.length, nul.charCodeAt(1));
            var built:String = "";
            for (var i:int = 0x3b1; i < 0x3b6; i++) {
                built += String.AS3::fromCharCode(i);
            }
            trace("built", codes(built), built == "\u03b1\u03b2\u03b3\u03b4\u03b5", built == "αβγδε");
            var parts:Array = "one\ttwo\tthree".split("\t");
            trace("split on tab", parts.length, parts[2]);
            var multi:String = "line1\
line2";
            trace("escaped newline", multi.length, codes(multi.substr(4, 3)));
            var cmp:Array = ["\u00e9", "e", "z", "\u00c9"];
            cmp.sort();
            trace("sorted", codes(cmp.join("")));
            trace("in object key", {"k\u00e9y": 1}["kéy"], {"a\"b": 2}['a"b']);
        }

        private function codes(s:String):String {
            var r:Array = [];
            for (var i:int = 0; i < s.length; i++) r.push(s.charCodeAt(i).toString(16));
            return r.join(" ");
        }
    }
}
