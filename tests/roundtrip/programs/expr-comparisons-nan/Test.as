// Comparison operators on numbers, strings, mixed types, null, undefined and NaN, used as values and in conditions.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public function Test() {
            var nan:Number = NaN;
            trace("NaN", nan == nan, nan != nan, nan < 1, nan >= 1, !(nan < 1), nan === nan, isNaN(nan));
            var x:Number = 0 / 0;
            if (x == x) trace("never"); else trace("NaN not equal to itself");
            if (!(x > 0)) trace("not greater");
            trace("loose vs strict", 1 == "1", 1 === "1", null == undefined, null === undefined, 0 == false, "" == 0, "0" == false);
            trace("strings", "a" < "b", "B" < "a", "10" < "9", 10 < 9, "10" < 9, "abc" >= "abd");
            var i:int = -1;
            var u:uint = 1;
            trace("int vs uint", i < u, i == u, uint(i) > u);
            var objA:Object = {v: 1};
            var objB:Object = {v: 1};
            var objC:Object = objA;
            trace("objects", objA == objB, objA == objC, objA === objC, objA != objB);
            trace("null", null < 1, null >= 0, null == 0, undefined == 0, undefined < 1);
            var values:Array = [3, NaN, -1, 7, NaN, 0];
            var above:int = 0, below:int = 0, neither:int = 0;
            for each (var v:Number in values) {
                if (v > 0) above++;
                else if (v <= 0) below++;
                else neither++;
            }
            trace("loop", above, below, neither);
            var a:int = 3, b:int = 5;
            var lt:Boolean = a < b;
            var gte:Boolean = a >= b;
            trace("stored", lt, gte, lt == !gte, (a < b) == (b > a));
            trace("chained", a < b == true, 1 < 2 < 3, 3 > 2 > 1);
            trace("infinity", Infinity > 1e308, -Infinity < -1e308, Infinity == Infinity + 1, Infinity - Infinity);
            var d1:Number = 0.1 * 3;
            trace("float", d1 == 0.3, Math.abs(d1 - 0.3) < 1e-9, -0 == 0, -0 === 0);
            var str:String = null;
            trace("null string", str == null, str === null, str == "null", str == undefined);
        }
    }
}
