// Recursion: direct, mutual, through a static method, over a tree with early return, and with accumulator parameters.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var tree:Object = {v: 1, kids: [{v: 2, kids: [{v: 4, kids: []}]}, {v: 3, kids: [{v: 5, kids: []}, {v: 6, kids: []}]}]};
        private var depthSeen:int = 0;

        public function Test() {
            trace("fact " + fact(10) + " " + fact(0));
            trace("even " + isEven(10) + " " + isEven(7));
            trace("sum " + sumTree(tree) + " find5 " + findPath(tree, 5) + " find9 " + findPath(tree, 9));
            trace("gcd " + Test.gcd(84, 36) + " " + Test.gcd(17, 5));
            trace("hanoi " + hanoi(4, "A", "C", "B"));
            trace("perms " + permute("", "abc").join(","));
            trace("ackermann " + ack(2, 3) + " depth " + depthSeen);
            trace("power " + power(2, 10) + " " + power(3, 0) + " " + power(5, 3));
        }

        private function fact(n:uint):Number {
            if (n <= 1) return 1;
            return n * fact(n - 1);
        }

        private function isEven(n:int):Boolean {
            return n == 0 ? true : isOdd(n - 1);
        }

        private function isOdd(n:int):Boolean {
            if (n == 0) return false;
            return isEven(n - 1);
        }

        private function sumTree(node:Object):int {
            var s:int = node.v;
            for each (var k:Object in node.kids) s += sumTree(k);
            return s;
        }

        private function findPath(node:Object, target:int):String {
            if (node.v == target) return String(node.v);
            for (var i:int = 0; i < node.kids.length; i++) {
                var sub:String = findPath(node.kids[i], target);
                if (sub != null) return node.v + ">" + sub;
            }
            return null;
        }

        public static function gcd(a:int, b:int):int {
            return b == 0 ? a : gcd(b, a % b);
        }

        private function hanoi(n:int, from:String, to:String, via:String):int {
            if (n == 0) return 0;
            return hanoi(n - 1, from, via, to) + 1 + hanoi(n - 1, via, to, from);
        }

        private function permute(prefix:String, rest:String):Array {
            if (rest.length == 0) return [prefix];
            var out:Array = [];
            for (var i:int = 0; i < rest.length; i++) {
                out = out.concat(permute(prefix + rest.charAt(i), rest.substr(0, i) + rest.substr(i + 1)));
            }
            return out;
        }

        private function ack(m:int, n:int, d:int = 1):int {
            if (d > depthSeen) depthSeen = d;
            if (m == 0) return n + 1;
            if (n == 0) return ack(m - 1, 1, d + 1);
            return ack(m - 1, ack(m, n - 1, d + 1), d + 1);
        }

        private function power(b:Number, e:int, acc:Number = 1):Number {
            if (e == 0) return acc;
            return power(b, e - 1, acc * b);
        }
    }
}
