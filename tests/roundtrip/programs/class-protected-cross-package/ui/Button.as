package ui {
    import base.Widget;

    public class Button extends Widget {
        private var caption:String;

        public function Button(caption:String) {
            super();
            this.caption = caption;
            width += caption.length;
        }

        override protected function layout(scale:Number):Number {
            return super.layout(scale * 2) + 1;
        }

        override protected function get tag():String {
            return "btn" + id + "[" + caption + "]";
        }

        public function grow(by:Number):Number {
            width += by;
            nextId += 10;
            return layout(0.5);
        }

        public function peek(other:Button):String {
            return other.caption + "/" + other.id + "/" + STYLE + "/" + Widget.nextIdFor();
        }
    }
}
