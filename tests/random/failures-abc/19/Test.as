package 
{
	import flash.display.*;

	public class Test extends Sprite
	{
		public var state:int;

		public function Test()
		{
			super();
			this.state = 1;
			try
			{
				trace("r1 " + work());
			}
			catch(e:*)
			{
				trace("x1 " + e);
			}
			trace("state " + this.state);
			this.state = 2;
			try
			{
				trace("r2 " + work());
			}
			catch(e:*)
			{
				trace("x2 " + e);
			}
			trace("state " + this.state);
			this.state = 3;
			try
			{
				trace("r3 " + work());
			}
			catch(e:*)
			{
				trace("x3 " + e);
			}
			trace("state " + this.state);
			this.state = 0;
			try
			{
				trace("r4 " + work());
			}
			catch(e:*)
			{
				trace("x4 " + e);
			}
			trace("state " + this.state);
			trace("end");
		}

		public function work() : int
		{
			var _loc_1:int = 6;
			var _loc_2:int = 2;
			var _loc_3:int = 9;
			while(true)
			{
				_loc_3--;
				if(_loc_3 > 0)
				{
					trace((("work b0 " + _loc_1) + " ") + _loc_2);
					_loc_2 = _loc_2 ^ 4;
					_loc_2++;
					switch(this.state)
					{
					case 0:
						trace((("work b1 " + _loc_1) + " ") + _loc_2);
						this.state = 2;
						break;
					case 1:
					case 2:
						trace((("work b2 " + _loc_1) + " ") + _loc_2);
						_loc_1 = _loc_1 - _loc_2;
						_loc_1--;
						this.state = 3;
					}
				}
			}
			trace((("work b3 " + _loc_1) + " ") + _loc_2);
			_loc_1 = _loc_1 + 9;
			throw _loc_1;
			trace((("work b4 " + _loc_1) + " ") + _loc_2);
			return _loc_2;
			trace((("work fuel " + _loc_1) + " ") + _loc_2);
			return _loc_1;
		}
	}
}
