// Compound assignments on members, statics, array elements, object properties and vector slots, with side-effecting indexes.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var score:int = 10;
        private var ratio:Number = 1;
        private static var total:uint = 5;
        private static var names:String = "s";
        private var calls:int = 0;
        private var data:Array = [1, 2, 3, 4];

        public function Test() {
            score += 5; score *= 2; score -= 1; score %= 7; score <<= 2; score |= 1; score ^= 0xFF;
            trace("member", score);
            this.ratio /= 4; this.ratio += 0.125;
            trace("this.member", ratio);
            total *= 3; Test.total -= 1; total >>>= 1; Test.total &= 6;
            names += "t"; Test.names += 1;
            trace("static", total, names);
            data[0] += 10; data[1] *= data[2]; data[3] -= data[0];
            trace("array", data);
            var at:int = 0;
            data[at++] += 100;
            data[at++] <<= 3;
            data[calls + 2] -= at;
            trace("computed index", data, at, calls);
            var o:Object = {hp: 50, tag: "x", nested: {depth: 1}};
            o.hp -= 15;
            o["tag"] += "y";
            o.nested.depth += o.hp;
            o.missing += 1;
            trace("object", o.hp, o.tag, o.nested.depth, o.missing);
            var v:Vector.<Number> = new <Number>[1.5, 2.5];
            v[0] *= 2; v[1] /= 5;
            trace("vector", v);
            var ref:Array = pick();
            ref[ref.length - 1] += 7;
            trace("through reference", data, calls);
            var keys:Array = ["a", "b", "a", "c", "a"];
            var counts:Object = {a: 0, b: 0, c: 0};
            for each (var k:String in keys) counts[k] += 1;
            trace("counting", counts.a, counts.b, counts.c);
            var holder:Holder = new Holder();
            holder.value += 3;
            holder.value *= 4;
            trace("setter", holder.value, holder.sets);
        }

        private function pick():Array {
            calls += 10;
            return data;
        }
    }
}

class Holder {
    private var v:int = 1;
    public var sets:int = 0;
    public function get value():int { return v; }
    public function set value(n:int):void { sets++; v = n; }
}
