// Implicit and explicit conversions between types: values flowing into typed locals, members, parameters and returns.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var asInt:int;
        private var asUint:uint;
        private var asNum:Number;
        private var asStr:String;
        private var asBool:Boolean;

        public function Test() {
            var src:* = "42.7";
            asInt = src;
            asUint = src;
            asNum = src;
            asStr = src;
            asBool = src;
            trace("from string", asInt, asUint, asNum, asStr, asBool);
            var d:Number = -3.99;
            var i:int = d;
            var u:uint = d;
            var s:String = d + "";
            var b:Boolean = d;
            trace("from Number", i, u, s, b);
            var fromBool:int = true;
            var strFromBool:String = String(false);
            var numFromNull:Number = null;
            var intFromUndef:int = undefined;
            var strNull:String = null;
            var strUndef:String = undefined;
            trace("odd sources", fromBool, strFromBool, numFromNull, intFromUndef, strNull, strUndef);
            trace("params", takeInt(7.9), takeInt("12abc"), takeUint(-2), takeString(null), takeString(3.0), takeBool("false"));
            trace("returns", giveInt(), giveString(), giveNumber());
            var any:* = 5;
            var o:Object = any;
            var back:int = o;
            trace("through Object", back, o + 1, any + "1", any - "1", any * "2");
            var arr:Array = ["3", 4, "x", true, null];
            var sum:Number = 0;
            var ints:Array = [];
            for each (var e:* in arr) {
                var n:int = e;
                ints.push(n);
                sum += Number(e);
            }
            trace("loop", ints, sum);
            trace("concat", 1 + 2 + "3", "1" + 2 + 3, 1 + "2" - 1, "5" * "2", true + 1, null + 1, undefined + 1, [1, 2] + 3);
            var big:Number = 5e9;
            var asI:int = big;
            var asU:uint = big;
            trace("large", asI, asU);
            var vec:Vector.<int> = Vector.<int>([1.5, "2", true]);
            var arr2:Array = [];
            for each (var x:int in vec) arr2.push(x);
            trace("vector conversion", vec, arr2);
            var obj:Object = {valueOf: function():Number { return 9; }, toString: function():String { return "obj"; }};
            trace("valueOf", obj + 1, obj * 2, String(obj), "" + obj, int(obj));
        }

        private function takeInt(v:int):int { return v; }
        private function takeUint(v:uint):uint { return v; }
        private function takeString(v:String):String { return v; }
        private function takeBool(v:Boolean):Boolean { return v; }
        private function giveInt():int { return 3.75 as Number; }
        private function giveString():String { return 10 / 4 as Number; }
        private function giveNumber():Number { return "8" as String; }
    }
}
