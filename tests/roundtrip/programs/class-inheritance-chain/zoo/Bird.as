package zoo {
    public class Bird extends Animal {
        public static const KIND:String = "bird";
        protected var wings:uint = 2;
        private var call:String = "tweet";

        public function Bird(name:String) {
            super(name);
            legs = 2;
            Animal.log.push("Bird:" + legs);
        }

        override public function sound():String {
            return call;
        }

        public function fly():String {
            return name + " flaps " + wings;
        }
    }
}
