// The new operator: with and without arguments, classes from packages, Vector.<int>, RegExp, Array, Object and a Class value.
package {
    import flash.display.Sprite;
    import geo.Point3;
    import geo.shapes.Box;

    public class Test extends Sprite {
        public function Test() {
            var p:Point3 = new Point3(1, 2, 3);
            var q:Point3 = new Point3();
            trace("points", p, q, new Point3(4).sum());
            var b:Box = new Box(new Point3(0, 0, 0), new Point3(2, 3, 4));
            trace("box", b.volume(), new geo.shapes.Box(p, new Point3(3, 5, 7)).volume());
            var v:Vector.<int> = new Vector.<int>();
            v.push(3, 1, 2);
            var fixed:Vector.<Number> = new Vector.<Number>(3, true);
            fixed[1] = 1.5;
            trace("vectors", v, v.length, fixed, fixed.fixed);
            var vs:Vector.<Vector.<String>> = new Vector.<Vector.<String>>();
            vs.push(new Vector.<String>());
            vs[0].push("in");
            trace("nested vector", vs.length, vs[0][0]);
            var re:RegExp = new RegExp("b+", "g");
            trace("regexp", "abbcb".replace(re, "-"), re.global, new RegExp("x").source);
            var arr:Array = new Array(3);
            var arr2:Array = new Array(1, 2);
            trace("arrays", arr.length, arr2, new Array().length);
            var o:Object = new Object();
            o.k = "v";
            trace("object", o.k);
            var cls:Class = Point3;
            var made:Object = new cls(7, 8, 9);
            trace("class value", made, made is Point3);
            var factory:Array = [Point3, Box];
            trace("from array", new factory[0](1, 1, 1));
            var e:Error = new Error("boom", 42);
            trace("error", e.message, e.errorID);
        }
    }
}
