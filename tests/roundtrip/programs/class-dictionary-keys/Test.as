// Dictionary keyed by objects, classes, functions and primitives, strong and weak, counted, enumerated in a stable order and deleted from.
package {
    import flash.display.Sprite;
    import flash.utils.Dictionary;

    public class Test extends Sprite {
        private var cache:Dictionary = new Dictionary(true);
        private static var byClass:Dictionary = new Dictionary();

        public function Test() {
            var a:Token = new Token("a");
            var b:Token = new Token("b");
            var a2:Token = new Token("a");
            cache[a] = 1;
            cache[b] = 2;
            cache[a2] = 3;
            cache[a] += 10;
            trace("object keys", cache[a], cache[b], cache[a2], count(cache));
            trace("in", a in cache, new Token("a") in cache, cache[new Token("z")]);
            byClass[Token] = "token class";
            byClass[String] = "string class";
            byClass[1] = "one";
            byClass["1"] = "string one";
            byClass[true] = "yes";
            trace("class keys", byClass[Token], byClass[String], byClass[1], byClass[true]);
            trace("count", count(byClass));
            var f:Function = a.describe;
            var strong:Dictionary = new Dictionary(false);
            strong[f] = "fn";
            strong[a.describe] = "fn2";
            trace("function keys", count(strong), strong[f]);
            var labels:Array = [];
            for (var key:Object in cache) {
                labels.push(Token(key).describe() + "=" + cache[key]);
            }
            labels.sort();
            trace("enumerate", labels.join(" "));
            var vals:Array = [];
            for each (var v:int in cache) {
                vals.push(v);
            }
            trace("values", vals.sort(Array.NUMERIC).join(","));
            delete cache[b];
            trace("after delete", count(cache), cache[b], b in cache);
            var n:int = 0;
            for (var k:* in byClass) {
                if (k is Class) {
                    n++;
                }
            }
            trace("class-typed keys", n);
        }

        private static function count(d:Dictionary):int {
            var c:int = 0;
            for (var k:* in d) {
                c++;
            }
            return c;
        }
    }
}

class Token {
    public var name:String;

    public function Token(name:String) {
        this.name = name;
    }

    public function describe():String {
        return "T" + name;
    }
}
