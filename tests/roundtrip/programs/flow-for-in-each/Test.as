// for-in and for each over Array, Object, Vector and Dictionary, with break and continue in the bodies.
package {
    import flash.display.Sprite;
    import flash.utils.Dictionary;

    public class Test extends Sprite {
        private var prices:Object = {apple: 3, pear: 5, fig: 12, kiwi: 0, plum: 7};

        public function Test() {
            var keys:Array = [];
            for (var k:String in prices) {
                if (prices[k] == 0) continue;
                keys.push(k);
            }
            keys.sort();
            trace("keys " + keys.join(","));
            var sum:int = 0;
            for each (var p:int in prices) sum += p;
            trace("sum " + sum);
            var arr:Array = [10, 20, 30, 40, 50];
            var idx:Array = [];
            for (var i:* in arr) {
                if (i == 3) break;
                idx.push(i + ":" + arr[i]);
            }
            trace("idx " + idx.join(" ") + " stopped at " + i);
            var vec:Vector.<String> = new <String>["red", "", "green", "stop", "blue"];
            var colours:String = "";
            for each (var c:String in vec) {
                if (c.length == 0) continue;
                if (c == "stop") break;
                colours += c.charAt(0);
            }
            trace("colours " + colours);
            var vi:int = 0;
            for (var vk:* in vec) vi += int(vk);
            trace("vector index sum " + vi);
            var d:Dictionary = new Dictionary();
            d[1] = "one"; d[2] = "two"; d[3] = "three";
            var found:Array = [];
            for (var dk:* in d) {
                if (d[dk].length > 3) continue;
                found.push(dk * 10);
            }
            found.sort(Array.NUMERIC);
            trace("dict " + found.join(","));
            var nested:Object = {a: [1, 2], b: [3], c: []};
            var lens:Array = [];
            for (var nk:String in nested) {
                var count:int = 0;
                for each (var n:int in nested[nk]) count += n;
                lens.push(nk + "=" + count);
            }
            lens.sort();
            trace("nested " + lens.join(" "));
            var last:*;
            for each (last in [7, 8, 9]) {}
            trace("last " + last);
        }
    }
}
