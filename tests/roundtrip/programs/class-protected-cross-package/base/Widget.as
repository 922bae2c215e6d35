package base {
    public class Widget {
        protected static var nextId:int = 1;
        protected static const STYLE:String = "flat";
        protected var id:int;
        protected var width:Number = 10;
        private var secret:String = "widget-private";

        public function Widget() {
            id = nextId++;
        }

        protected function layout(scale:Number):Number {
            return width * scale;
        }

        protected function get tag():String {
            return "w" + id;
        }

        public static function nextIdFor():int {
            return nextId;
        }

        public function render():String {
            return tag + ":" + layout(1) + ":" + STYLE;
        }
    }
}
