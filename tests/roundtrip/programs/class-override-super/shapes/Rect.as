package shapes {
    public class Rect extends Figure {
        public var w:Number;
        public var h:Number;

        public function Rect(w:Number, h:Number, label:String = "rect") {
            this.w = w;
            this.h = h;
            super(label, 4);
            steps.push("Rect");
        }

        override public function get name():String {
            return "[" + super.name + "]";
        }

        override public function area():Number {
            return w * h + super.area();
        }

        override public function describe(prefix:String = "*"):String {
            var base:String = super.describe(prefix + prefix);
            return base + " sides 4";
        }
    }
}
