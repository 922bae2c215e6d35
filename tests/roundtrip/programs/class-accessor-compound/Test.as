// Instance getters and setters read and written through +=, ++, --, and chained assignment, with the setter clamping.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            var g:Gauge = new Gauge();
            g.level += 30;
            trace("after +=", g.level, g.writes);
            g.level++;
            trace("after ++", g.level, g.writes);
            var before:int = g.level--;
            trace("post --", before, g.level);
            var pre:int = ++g.level;
            trace("pre ++", pre, g.level);
            g.level += 500;
            trace("clamped", g.level, g.writes);
            g.name += "-x";
            g.name += g.level;
            trace("name", g.name);
            var a:Gauge = new Gauge();
            a.level = g.level = 7;
            trace("chained", a.level, g.level);
            for (var i:int = 0; i < 5; i++) {
                if (i % 2 == 1) {
                    g.level *= 2;
                } else {
                    g.level -= 1;
                }
            }
            trace("loop", g.level, g.writes);
            trace("readonly", g.ratio, g.writes > 5 ? "many" : "few");
        }
    }
}

class Gauge {
    private var _level:int = 0;
    private var _name:String = "g";
    public var writes:int = 0;

    public function get level():int {
        return _level;
    }

    public function set level(v:int):void {
        writes++;
        _level = v > 100 ? 100 : (v < 0 ? 0 : v);
    }

    public function get name():String {
        return _name;
    }

    public function set name(v:String):void {
        _name = v.toUpperCase();
    }

    public function get ratio():Number {
        return _level / 100;
    }
}
