// String replace with regular expressions, group references, replacement functions, and split on patterns.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var prefix:String = "#";

        public function Test() {
            var date:String = "2024-03-15";
            trace("groups", date.replace(/(\d+)-(\d+)-(\d+)/, "$3/$2/$1"), date.replace(/-/g, "."), date.replace(/-/, "."));
            trace("special refs", "abc".replace(/b/, "[$&]"), "abc".replace(/b/, "[$`|$']"), "cost".replace(/cost/, "$$5"));
            var camel:String = "some_long_name".replace(/_(\w)/g, function(all:String, ch:String, pos:int, src:String):String {
                return ch.toUpperCase();
            });
            trace("function replace", camel);
            var counter:int = 0;
            var numbered:String = "x y x z x".replace(/x/g, function():String {
                counter++;
                return prefix + counter;
            });
            trace("closure replace", numbered, counter);
            trace("string pattern", "a.b.c".replace(".", "-"), "aaa".replace("a", "b"));
            trace("case insensitive", "Cat cat CAT".replace(/cat/gi, "dog"), "Cat cat".replace(/cat/, "dog"));
            var words:Array = "one, two;three  four".split(/[,;\s]+/);
            trace("split", words.length, words.join("|"));
            trace("split with groups", "a1b2c".split(/(\d)/).join("|"));
            trace("split limit", "a-b-c-d".split(/-/, 2), "abc".split(""), "".split(",").length);
            var csv:String = "name=Ann; age=30 ;city = Oslo";
            var rec:Object = {};
            for each (var pair:String in csv.split(/\s*;\s*/)) {
                var kv:Array = pair.split(/\s*=\s*/);
                rec[kv[0]] = kv[1];
            }
            trace("parsed", rec.name, rec.age, rec.city);
            var template:String = "Hello {name}, you have {count} new {what}";
            var values:Object = {name: "Bo", count: 3, what: "messages"};
            trace("template", template.replace(/\{(\w+)\}/g, function(m:String, key:String, ...rest):String {
                return String(values[key]);
            }));
            var trimmed:String = "   padded text   ".replace(/^\s+|\s+$/g, "");
            trace("trim", "[" + trimmed + "]", trimmed.length);
            var escaped:String = "a+b*c".replace(/[+*]/g, "\\$&");
            trace("escape", escaped, "tab\there".replace(/\t/, "\\t"));
            trace("unicode", "caf\u00e9".replace(/\u00e9/, "e"), "x\u00e9y".split(/\u00e9/));
        }
    }
}
