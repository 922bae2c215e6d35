// Array, object and vector literals: nested, empty, with computed keys-values and expressions inside.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var base:int = 5;

        public function Test() {
            var empty:Array = [];
            var emptyObj:Object = {};
            trace("empty", empty.length, keys(emptyObj).length);
            var n:int = 3;
            var nums:Array = [n, n * 2, base + n, -n, n > 2 ? "big" : "small"];
            trace("computed", nums);
            var nested:Array = [[1, 2], [], [[3]], [4, [5, [6]]]];
            trace("nested", nested.length, nested[2][0][0], nested[3][1][1][0], nested[1].length);
            var o:Object = {name: "box", size: {w: n, h: base}, tags: ["a", "b"], "quoted key": true, 7: "seven"};
            trace("object", o.name, o.size.w * o.size.h, o.tags[1], o["quoted key"], o[7], keys(o).join(","));
            var v:Vector.<int> = new <int>[1, n, base * 2];
            var vv:Vector.<String> = new <String>[];
            trace("vector literals", v, v.length, vv.length);
            var grid:Vector.<Vector.<int>> = new <Vector.<int>>[new <int>[1, 2], new <int>[3]];
            trace("vector grid", grid[0][1], grid[1][0], grid.length);
            var list:Array = [{id: 1, v: [n]}, {id: 2, v: []}];
            var total:int = 0;
            for each (var item:Object in list) {
                total += item.id + item.v.length;
            }
            trace("objects in array", total, list[0].v[0]);
            var holes:Array = [1, , 3];
            trace("holes", holes.length, holes[1]);
            trace("inline", [10, 20, 30][1], {a: {b: "deep"}}.a.b, ["x", "y"].join("+"));
            var fnObj:Object = {f: function(x:int):int { return x + base; }};
            trace("function in literal", fnObj.f(1));
        }

        private function keys(o:Object):Array {
            var r:Array = [];
            for (var k:String in o) r.push(k);
            r.sort();
            return r;
        }
    }
}
