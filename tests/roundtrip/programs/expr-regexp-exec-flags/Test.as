// Regular expression literals with flags (g, i, m, s, x), exec with lastIndex and groups, test, match and search.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private static const WORD:RegExp = /\b(\w)(\w*)\b/g;
        private var datePattern:RegExp = /(\d{4})-(\d\d)-(\d\d)/;

        public function Test() {
            var m:Object = datePattern.exec("due 2024-03-15 ok");
            trace("exec", m[0], m[1], m[2], m[3], m.index, m.input, m.length);
            trace("no match", datePattern.exec("none"), datePattern.test("1999-01-02"));
            var found:Array = [];
            WORD.lastIndex = 0;
            var r:Object = WORD.exec("one two three");
            while (r != null) {
                found.push(r[1].toUpperCase() + r[2] + "@" + r.index + "/" + WORD.lastIndex);
                r = WORD.exec("one two three");
            }
            trace("global exec", found.join(" "));
            trace("flags", /a/gi.global, /a/gi.ignoreCase, /a/m.multiline, /a/.global, /a.b/s.dotall, /a b/x.extended);
            trace("source", /a\/b[0-9]+/.source, new RegExp("x+", "gim").toString());
            trace("ignore case", /HELLO/i.test("hello"), /HELLO/.test("hello"));
            var text:String = "first\nsecond\nthird";
            trace("multiline", text.match(/^\w+$/gm).length, text.match(/^\w+$/g), text.match(/^s\w+/m));
            trace("dotall", /a.b/.test("a\nb"), /a.b/s.test("a\nb"));
            trace("extended", /\d+ - \d+/x.test("12-34"), /\d+ - \d+/.test("12-34"));
            var all:Array = "a1b22c333".match(/\d+/g);
            trace("match all", all, all.length, "abc".match(/z/g));
            trace("search", "hello world".search(/o\s/), "abc".search(/x/));
            var named:RegExp = /(?P<key>\w+)=(?P<val>\w+)/;
            var kv:Object = named.exec("size=large");
            trace("named groups", kv.key, kv.val, kv[1]);
            var count:int = 0;
            var lines:Array = ["ok 1", "bad", "ok 22", "OK 3"];
            for each (var line:String in lines) {
                if (/^ok \d+$/i.test(line)) count++;
            }
            trace("test in loop", count);
            var sticky:RegExp = /o/g;
            trace("lastIndex", sticky.test("foo"), sticky.lastIndex, sticky.test("foo"), sticky.lastIndex, sticky.test("foo"));
            var lazy:Array = "<a><b>".match(/<.+?>/g);
            trace("lazy", lazy, "<a><b>".match(/<.+>/)[0]);
        }
    }
}
