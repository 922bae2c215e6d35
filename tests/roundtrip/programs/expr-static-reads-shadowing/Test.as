// Class statics read through the class name, and locals or parameters that hide members or statics of the same name.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public static var count:int = 10;
        public static const LABEL:String = "static-label";
        public var count:int = 1;
        private var label:String = "member-label";
        private var width2:Number = 2.5;

        public function Test() {
            trace("static through class", Test.count, Test.LABEL);
            trace("member and hoisted local", this.count, label);
            var count:int = 100;
            trace("local hides", count, this.count, Test.count);
            count += Test.count;
            this.count += count;
            Test.count++;
            trace("after updates", count, this.count, Test.count);
            trace("param hides", show("param-label", 7));
            trace("static helper", Test.twice(Test.count), twice(3));
            trace("other class", Holder.VALUE, Holder.next(), Holder.next(), Holder.calls);
            var label:String = "local-label";
            trace("labels", label, this.label, LABEL);
            for (var i:int = 0; i < 2; i++) {
                var width2:Number = i * 10;
                trace("loop", width2, this.width2);
            }
        }

        private function show(label:String, count:int):String {
            return label + "/" + this.label + "/" + count + "/" + this.count + "/" + Test.count;
        }

        public static function twice(n:int):int {
            return n * 2 + count;
        }
    }
}

class Holder {
    public static const VALUE:Number = 1.5;
    public static var calls:int = 0;
    public static function next():int {
        return ++calls * 100;
    }
}
